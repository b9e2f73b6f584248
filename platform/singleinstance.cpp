#include "platform/singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

SingleInstance::SingleInstance(QString lockDir) : lockDir_(std::move(lockDir)) {
    if (lockDir_.isEmpty()) lockDir_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (lockDir_.isEmpty()) lockDir_ = QDir::tempPath();
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::otherInstanceRunning() {
    if (lock_ && lock_->isLocked()) return false;
    QDir().mkpath(lockDir_);
    lock_ = std::make_unique<QLockFile>(lockDir_ + "/stellaro.lock");
    lock_->setStaleLockTime(0);  // a lock is stale only when its process is gone
    if (lock_->tryLock(0)) return false;
    // Only a live holder counts; a folder we cannot write must not stop the game.
    return lock_->error() == QLockFile::LockFailedError;
}

void SingleInstance::release() { lock_.reset(); }
