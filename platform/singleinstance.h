// Tells whether another instance of the program is already running.
#pragma once

#include <QString>
#include <memory>

class QLockFile;

class SingleInstance {
public:
    // lockDir: where the lock lives (the user's runtime folder by default).
    explicit SingleInstance(QString lockDir = QString());
    ~SingleInstance();
    // True when another running instance holds the lock. Otherwise this object
    // holds it until destroyed (a lock left by a crashed instance is taken over).
    bool otherInstanceRunning();
    // Gives the lock up (before the program ends at once).
    void release();

private:
    QString lockDir_;
    std::unique_ptr<QLockFile> lock_;
};
