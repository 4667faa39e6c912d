#include "recipes/file_choice.h"

#include <QFileDialog>

namespace {

File_Chooser& Chooser()
{
    static File_Chooser chooser;
    return chooser;
}

}

void Set_File_Chooser(File_Chooser chooser) { Chooser() = std::move(chooser); }

QString Choose_File(QWidget* parent, const QString& title, const QString& suggested, bool save)
{
    if (Chooser())
        return Chooser()(parent, title, suggested, save);
    return save ? QFileDialog::getSaveFileName(parent, title, suggested, QStringLiteral("Книга Excel (*.xlsx)"))
                : QFileDialog::getOpenFileName(parent, title, suggested,
                                               QStringLiteral("Таблицы (*.xlsx *.ods *.csv);;Все файлы (*)"));
}
