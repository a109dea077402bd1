#include "qt_french.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quarnel::platform {

bool loadQtFrench(QCoreApplication& application) {
    // Owned by the application: it must outlive every dialog.
    auto* translator = new QTranslator(&application);
    // "qt_fr" gathers the catalogues of every Qt module that has one.
    if (translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qt"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return QCoreApplication::installTranslator(translator);
    delete translator;
    return false;
}

} // namespace quarnel::platform
