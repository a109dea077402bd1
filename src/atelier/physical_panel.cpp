/*
 * Shows or hides a physical line behind a check box, building its fields on the first tick and
 * filling them from kept_. kept_ starts as classroomLine and follows each line that
 * showPhysicalLine gives. Edits by hand emit changed, while showPhysicalLine and fillFields block
 * every signal so that putting a line in the controls emits none. physicalLine reads the fields
 * back, taking the seed from seed_ rather than from the field's text.
 */
#include "physical_panel.h"

#include "exact_spin_box.h"
#include "invalid_mark.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quarnel::atelier {

namespace {

// The command's own ranges, so that any line it draws opens here as it is. A slew rate is above
// 0: this is the least a field holds exactly.
constexpr double kLeastSlew = 1e-300;

// Every field starts with a range from 0 to its most; showEdgeUnit later moves the edge field's
// bounds and suffix to suit its unit.
QDoubleSpinBox* spinBox(double most, double step, const QString& suffix, const QString& name,
                        const QString& description, QWidget* parent) {
    auto* box = new ExactSpinBox(parent);
    box->setRange(0, most);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    box->setAccessibleName(name);
    box->setAccessibleDescription(description);
    return box;
}

} // namespace

// Only the check box is built here. On a tick by hand the fields are shown, and built if need be,
// before changed is emitted, so a listener reading physicalLine finds them.
PhysicalPanel::PhysicalPanel(QWidget* parent)
    : QWidget(parent), enabled_(new QCheckBox(QStringLiteral("Ligne ph&ysique"), this)) {
    enabled_->setAccessibleName(QStringLiteral("Ligne physique"));
    enabled_->setToolTip(QStringLiteral("La tension de la ligne, fronts, câble et bruit compris, "
                                        "lue par le récepteur à travers ses seuils"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(enabled_);
    layout->addStretch();
    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) {
        showFields(on);
        emit changed();
    });
}

frame::PhysicalLine PhysicalPanel::classroomLine() {
    frame::PhysicalLine line;
    line.edge = 2;
    line.cableMicroseconds = 5;
    line.noiseVolts = 0.3;
    line.seed = 1;
    return line;
}

// The fields are built the first time the box is ticked: most lessons never tick it, and a
// window that opens at once matters more than the few milliseconds it takes then.
void PhysicalPanel::showFields(bool on) {
    if (on && !fields_)
        buildFields();
    if (fields_)
        fields_->setVisible(on);
}

void PhysicalPanel::buildFields() {
    fields_ = new QWidget(this);
    edgeGiven_ = new QComboBox(fields_);
    edge_ = spinBox(frame::kMaxEdgeMicroseconds, 0.5, QString(), QStringLiteral("Front du driver"),
                    QString(), fields_);
    cable_ = spinBox(frame::kMaxCableMicroseconds, 1, QStringLiteral(" µs"),
                     QStringLiteral("Câble, constante de temps"),
                     QStringLiteral("Le câble filtre la ligne comme un circuit RC de cette "
                                    "constante de temps, en µs"),
                     fields_);
    noise_ =
        spinBox(frame::kMaxNoiseVolts, 0.1, QStringLiteral(" V"), QStringLiteral("Bruit efficace"),
                QStringLiteral("Bruit gaussien ajouté à l'entrée du récepteur, valeur "
                               "efficace en V"),
                fields_);
    seedField_ = new QLineEdit(fields_);
    edgeGiven_->addItem(QStringLiteral("Montée"));
    edgeGiven_->addItem(QStringLiteral("Pente"));
    edgeGiven_->setAccessibleName(QStringLiteral("Front du driver donné par"));
    edgeGiven_->setAccessibleDescription(
        QStringLiteral("Montée : temps de 10 à 90 % de l'écart entre les niveaux ; pente : V/µs"));
    // Any seed the command takes, up to 2^64 - 1: a spin box stops at 2^31 - 1.
    seedField_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{1,20}")), seedField_));
    seedField_->setAccessibleName(QStringLiteral("Graine du bruit"));
    seedField_->setAccessibleDescription(QStringLiteral("La même graine redonne le même bruit"));

    auto* cableLabel = new QLabel(QStringLiteral("Câble τ"), fields_);
    cableLabel->setBuddy(cable_);
    auto* noiseLabel = new QLabel(QStringLiteral("Bruit"), fields_);
    noiseLabel->setBuddy(noise_);
    auto* seedLabel = new QLabel(QStringLiteral("Graine"), fields_);
    seedLabel->setBuddy(seedField_);

    auto* grid = new QGridLayout(fields_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(edgeGiven_, 0, 0);
    grid->addWidget(edge_, 0, 1);
    grid->addWidget(cableLabel, 1, 0);
    grid->addWidget(cable_, 1, 1);
    grid->addWidget(noiseLabel, 2, 0);
    grid->addWidget(noise_, 2, 1);
    grid->addWidget(seedLabel, 3, 0);
    grid->addWidget(seedField_, 3, 1);
    // Index 1 places the fields between the check box and the stretch; the cast holds because the
    // constructor gave this widget a QVBoxLayout.
    static_cast<QBoxLayout*>(layout())->insertWidget(1, fields_);
    // The fields are filled before the connections below exist, so the first values emit no
    // change.
    fillFields(kept_);

    connect(edgeGiven_, &QComboBox::currentIndexChanged, this, [this] {
        showEdgeUnit();
        emit changed();
    });
    for (QDoubleSpinBox* box : {edge_, cable_, noise_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &PhysicalPanel::changed);
    connect(seedField_, &QLineEdit::textChanged, this, &PhysicalPanel::seedTyped);
}

// A rise time from 0 (a square edge) in µs; a slew rate above 0 in V/µs.
void PhysicalPanel::showEdgeUnit() {
    // setRange can move the value to fit the new bounds and would signal it; the combo box's
    // handler emits changed itself afterwards.
    const QSignalBlocker quiet(edge_);
    const bool slew = edgeGiven_->currentIndex() == 1;
    edge_->setSuffix(slew ? QStringLiteral(" V/µs") : QStringLiteral(" µs"));
    edge_->setRange(slew ? kLeastSlew : 0,
                    slew ? frame::kMaxSlewVoltsPerMicrosecond : frame::kMaxEdgeMicroseconds);
    edge_->setAccessibleDescription(
        slew ? QStringLiteral("Vitesse de montée du driver en V/µs (30 au plus en RS-232)")
             : QStringLiteral("Temps de montée du driver de 10 à 90 %, en µs ; 0 : front droit"));
}

// While the box is ticked the fields exist: a tick by hand and showPhysicalLine both go through
// showFields, which builds them.
std::optional<frame::PhysicalLine> PhysicalPanel::physicalLine() const {
    if (!enabled_->isChecked())
        return std::nullopt;
    frame::PhysicalLine line;
    line.edgeGiven =
        edgeGiven_->currentIndex() == 1 ? frame::EdgeGiven::SlewRate : frame::EdgeGiven::RiseTime;
    line.edge = edge_->value();
    line.cableMicroseconds = cable_->value();
    line.noiseVolts = noise_->value();
    // The seed comes from seed_, not the field, so a half-typed or rejected seed never reaches the
    // line.
    line.seed = seed_;
    return line;
}

// A seed is in force once the field holds a whole number of 64 bits; beyond, the field is marked
// and the seed before stands.
void PhysicalPanel::seedTyped(const QString& text) {
    bool ok = false;
    // Empty text fails here, and so do 20 digits beyond 2^64 - 1 such as 18446744073709551616; the
    // validator lets both through.
    const qulonglong seed = text.toULongLong(&ok);
    setInvalidMark(seedField_, !ok);
    // Typing "01" after "1" gives the same seed and emits nothing.
    if (!ok || seed == seed_)
        return;
    seed_ = seed;
    emit changed();
}

void PhysicalPanel::showPhysicalLine(const std::optional<frame::PhysicalLine>& line) {
    // Blocked so that the toggle handler neither runs nor emits changed; showFields is called
    // directly below.
    const QSignalBlocker quietBox(enabled_);
    enabled_->setChecked(line.has_value());
    if (line) {
        // Unticked, the fields keep the values they hold for the next time.
        kept_ = *line;
        // kept_ is set even before the fields exist, so their first build shows this line.
        if (fields_)
            fillFields(*line);
    }
    showFields(line.has_value());
}

void PhysicalPanel::fillFields(const frame::PhysicalLine& line) {
    // Every control is blocked, so neither changed nor seedTyped fires; seed_ is set directly
    // instead.
    const QSignalBlocker quietGiven(edgeGiven_);
    const QSignalBlocker quietEdge(edge_);
    const QSignalBlocker quietCable(cable_);
    const QSignalBlocker quietNoise(noise_);
    const QSignalBlocker quietSeed(seedField_);
    edgeGiven_->setCurrentIndex(line.edgeGiven == frame::EdgeGiven::SlewRate ? 1 : 0);
    // The unit and range come first; otherwise a value valid only in the new unit would be held to
    // the old one's bounds.
    showEdgeUnit();
    edge_->setValue(line.edge);
    cable_->setValue(line.cableMicroseconds);
    noise_->setValue(line.noiseVolts);
    seed_ = line.seed;
    seedField_->setText(QString::number(line.seed));
    // Clears a mark left by a rejected seed typed earlier.
    setInvalidMark(seedField_, false);
}

} // namespace quarnel::atelier
