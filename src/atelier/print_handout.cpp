#include "print_handout.h"

#include "file_name.h"
#include "handout_files.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace quarnel::atelier {

bool printHandout(QWidget* parent, const document::HandoutContent& content) {
    QPrinter printer(QPrinter::HighResolution);
    // The pages carry their own margins, as on the PDF: the paper's corner is their origin.
    printer.setFullPage(true);
    // The job's name is also the file that "Imprimer dans un fichier" proposes.
    printer.setDocName(
        document::safeFileName(content.title + QStringLiteral(" : ") + content.formatLine));
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer les trames"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    document::renderHandoutPages(content, printer);
    if (printer.printerState() == QPrinter::Error) {
        QMessageBox::warning(parent, QStringLiteral("Imprimer"),
                             QStringLiteral("L'impression a échoué : l'imprimante a refusé le "
                                            "travail."));
        return false;
    }
    return true;
}

} // namespace quarnel::atelier
