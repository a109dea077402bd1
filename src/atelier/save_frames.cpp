/*
 * Saves the frames on show to a file that a dialog picks, in one of seven kinds. The chosen filter
 * and the name's extension settle the kind, and replacing a file is asked for in French.
 * saveFrames then writes either at once or, when the file would take longer than a frame or so,
 * through BackgroundWork. Any error is shown in a message box.
 */
#include "save_frames.h"

#include "background_work.h"
#include "content_work.h"
#include "frame_document.h"
#include "output_file.h"
#include "save_dialog.h"
#include "state_request.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <array>

namespace quarnel::atelier {

namespace {

// One dialog filter: the kind it saves, the filter's text, and the extension added to a name that
// has none.
struct FileKind {
    frame::OutputKind kind;
    const char* filter;
    const char* extension;
};

// The dialog's filters, one per kind, in the order it lists them.
constexpr std::array kFileKinds{
    FileKind{frame::OutputKind::Svg, "Polycopié SVG (*.svg)", "svg"},
    FileKind{frame::OutputKind::Pdf, "Polycopié PDF (*.pdf)", "pdf"},
    FileKind{frame::OutputKind::Png, "Polycopié PNG (*.png)", "png"},
    FileKind{frame::OutputKind::Vcd, "VCD pour PulseView et GTKWave (*.vcd)", "vcd"},
    FileKind{frame::OutputKind::Csv, "CSV (*.csv)", "csv"},
    FileKind{frame::OutputKind::CsvFrench, "CSV français (;) (*.csv)", "csv"},
    FileKind{frame::OutputKind::WaveJson, "WaveJSON pour WaveDrom (*.json)", "json"},
};

// A filter not in the list falls back to the PDF entry.
const FileKind& kindOfFilter(const QString& filter) {
    for (const FileKind& kind : kFileKinds)
        if (filter == QString::fromUtf8(kind.filter))
            return kind;
    return kFileKinds[1];
}

// The same fallback applies to a last kind with no entry.
const FileKind& fileKind(frame::OutputKind wanted) {
    for (const FileKind& kind : kFileKinds)
        if (kind.kind == wanted)
            return kind;
    return kFileKinds[1];
}

// The kind a file name says, the chosen filter deciding between the two CSVs and naming the
// kind of a name whose extension says none (that extension is then added).
SavedFile savedFile(QString path, const FileKind& chosen) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The chosen kind comes first, so "notes.csv" under "CSV français" stays French where the loop
    // below would find plain CSV first.
    if (suffix == QLatin1String(chosen.extension))
        return {path, chosen.kind};
    // Another known extension overrides the filter: "notes.png" under the SVG filter is saved as
    // PNG.
    for (const FileKind& kind : kFileKinds)
        if (suffix == QLatin1String(kind.extension))
            return {path, kind.kind};
    // Under the PDF filter, "trames" becomes "trames.pdf" and "trames.txt" becomes
    // "trames.txt.pdf".
    path += QLatin1Char('.') + QLatin1String(chosen.extension);
    return {path, chosen.kind};
}

bool replaceAgreed(QWidget* parent, const QString& path) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Enregistrer les trames"),
                    QStringLiteral("Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?")
                        .arg(QFileInfo(path).fileName()),
                    QMessageBox::NoButton, parent);
    QPushButton* replace = box.addButton(QStringLiteral("Remplacer"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    box.setDefaultButton(replace);
    box.exec();
    // Only the Remplacer button agrees; Annuler or closing the box returns false.
    return box.clickedButton() == replace;
}

void showError(QWidget* parent, const char* message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Enregistrer les trames"),
                    QStringLiteral("Les trames n'ont pas été enregistrées : %1.")
                        .arg(QString::fromUtf8(message)),
                    QMessageBox::Ok, parent);
    box.exec();
}

// A few megabytes: written within a frame or so on a local disk.
constexpr std::uint64_t kQuickFileBytes = 4u << 20;

} // namespace

void writeFrames(const AtelierState& state, frame::OutputKind kind, const QString& path,
                 const document::Progress& progress) {
    const frame::FrameRequest request = frameRequest(state);
    const std::string text = state.text.toStdString();
    const std::vector<std::uint16_t> values = document::frameValues(request, text);
    // Both size checks run before the output is created.
    document::checkHandoutSize(kind, values.size());
    document::checkOutputSize(request, kind, values.size());
    document::OutputFile output(path);
    document::writeFrameDocument(request, kind, text, values, output.device(), progress);
    // Reached only when writing threw nothing.
    output.commit();
}

// Whether the file is written within a frame or so: a handout whose frames are quick to work
// out, a stream of a few megabytes of a line as sent.
bool quickToWrite(const AtelierState& state, frame::OutputKind kind) {
    const frame::FrameRequest request = frameRequest(state);
    const std::string text = state.text.toStdString();
    try {
        // The frame count feeds both the content's cost and the file's size estimate; a handout's
        // size is not weighed.
        const std::size_t frames = document::frameValues(request, text).size();
        return quickContent(request, frames) &&
               (frame::isHandout(kind) ||
                document::outputBytesAtMost(request, kind, frames) < kQuickFileBytes);
    } catch (const frame::InputError&) {
        return true; // refused at once
    }
}

std::optional<SavedFile> saveFramesAs(QWidget* parent, const AtelierState& state,
                                      const SavedFile& last, BackgroundWork* work) {
    QFileDialog dialog(parent, QStringLiteral("Enregistrer les trames"));
    prepareSaveDialog(dialog);
    // Replacing a file is asked below, in French.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const FileKind& kind : kFileKinds)
        filters << QString::fromUtf8(kind.filter);
    dialog.setNameFilters(filters);
    // A last path that is a folder opens the dialog in it; a file's path opens its folder.
    if (!last.path.isEmpty()) {
        const QFileInfo lastFile(last.path);
        dialog.setDirectory(lastFile.isDir() ? lastFile.absoluteFilePath()
                                             : lastFile.absolutePath());
    }
    // The last kind's filter is preselected, and PDF when that kind has no entry.
    dialog.selectNameFilter(QString::fromUtf8(fileKind(last.kind).filter));

    // Declining to replace opens the dialog again; cancelling ends with no file.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const SavedFile target =
            savedFile(dialog.selectedFiles().first(), kindOfFilter(dialog.selectedNameFilter()));
        if (QFileInfo::exists(target.path) && !replaceAgreed(&dialog, target.path))
            continue;
        // A background save also counts as saved here, and its error comes later.
        return saveFrames(parent, state, target, work) ? std::optional(target) : std::nullopt;
    }
    return std::nullopt;
}

bool saveFrames(QWidget* parent, const AtelierState& state, const SavedFile& target,
                BackgroundWork* work) {
    // Without a BackgroundWork every file is written here, and the window waits.
    if (work && !quickToWrite(state, target.kind)) {
        // The window goes on; the error, if any, comes when the work ends.
        std::function<QString(const document::Progress&)> job =
            [state, target](const document::Progress& progress) {
                try {
                    writeFrames(state, target.kind, target.path, progress);
                    return QString();
                } catch (const frame::InputError& error) {
                    return QString::fromUtf8(error.what());
                } catch (const document::OutputError& error) {
                    return QString::fromUtf8(error.what());
                }
            };
        work->start<QString>(
            QStringLiteral("Enregistrement de « %1 »").arg(QFileInfo(target.path).fileName()),
            std::move(job), [parent](const QString& failure) {
                // An empty string means the job succeeded.
                if (!failure.isEmpty())
                    showError(parent, failure.toUtf8().constData());
            });
        return true;
    }
    try {
        writeFrames(state, target.kind, target.path);
        return true;
    } catch (const frame::InputError& error) {
        showError(parent, error.what());
    } catch (const document::OutputError& error) {
        showError(parent, error.what());
    }
    // Returns false once the error has been shown.
    return false;
}

} // namespace quarnel::atelier
