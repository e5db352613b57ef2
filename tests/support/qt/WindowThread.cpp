/*
 * Reaches the window thread through the event queue of the application object.
 */
#include "tests/support/qt/WindowThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

// False while no application object exists.
bool IsWindowThread() {
    QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

// Queued even on the window thread itself, so the task never runs inside this call.
void PostToWindowThread(std::function<void()> task) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}
