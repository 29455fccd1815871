#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

// A source of scanned sheets; the program's is SANE, tests give fakes.
class IScanner
{
public:
    virtual ~IScanner() = default;
    // The scanners found, by their readable names; empty when there is none.
    virtual QStringList Devices() = 0;
    // Scans one sheet on the device of that index. False with `error` set on failure.
    virtual bool Acquire(int device, QImage &image, QString &error) = 0;
};

// Scanners through SANE. Blocks while a sheet is scanned.
std::unique_ptr<IScanner> MakeSaneScanner();
