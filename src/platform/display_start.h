#pragma once

#include <QtGlobal>

namespace quarnel::platform {

// While it lives, a display platform that cannot start (no DISPLAY, a display that does not
// answer, a QT_QPA_PLATFORM that does not exist) ends the program with a French line on standard
// error and status 1, where Qt would abort (SIGABRT, status 134) with English advice to reinstall
// it. Made just before the application object, dropped just after; what Qt said meanwhile is
// said then, as it would have been.
class DisplayStart {
public:
    explicit DisplayStart(const char* program);
    ~DisplayStart();
    DisplayStart(const DisplayStart&) = delete;
    DisplayStart& operator=(const DisplayStart&) = delete;

private:
    QtMessageHandler previous_;
};

} // namespace quarnel::platform
