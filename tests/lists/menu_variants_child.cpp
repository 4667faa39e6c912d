// The child program of the menu-variants kill test: stores the test lists over and over,
// generation after generation, until it is killed. It says "begin <g>" before each list is
// stored and "end <g>" once the store holds it, straight to its output.

#include "menu_variants_kill.h"

#include "lists/menu_variants_store.h"
#include "model/error.h"

#include <QCoreApplication>
#include <QSettings>

#include <cstdio>
#include <unistd.h>

namespace {

void Say(const QByteArray& text)
{
    const QByteArray line = text + '\n';
    if (::write(STDOUT_FILENO, line.constData(), std::size_t(line.size())) < 0)
        std::perror("write");
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <settings folder> <first generation>\n", argv[0]);
        return 2;
    }
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[1]));
    const int first = QByteArray(argv[2]).toInt();
    try {
        for (int generation = first;; ++generation) {
            Say("begin " + QByteArray::number(generation));
            Save_Menu_Variants(Kill_Variant_List(generation));
            Say("end " + QByteArray::number(generation));
        }
    } catch (const clsError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.Description()));
        return 1;
    }
}
