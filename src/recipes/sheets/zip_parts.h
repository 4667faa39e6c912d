#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The parts of a zip package (an .xlsx or .ods) as libzip reads and writes them, for the
// rewrites of zip_package.h. Each throws std::exception with libzip's reason.
namespace Sheets {

struct Part
{
    QString Name;
    QByteArray Data;
    bool Changed = false;
};

std::vector<Part> Unpack(const QByteArray& bytes);
// A package of the parts, each stored (not deflated): it is read once, at once.
QByteArray Pack(const std::vector<Part>& parts);
// The part of that name; nullptr when there is none.
Part* Find(std::vector<Part>& parts, const QString& name);

}
