/*
 * Routes every box and prompt through one replaceable object, held in g_Messages. The free
 * functions forward to it, and Choose_File adds its own loop of naming and confirming on top.
 * Until another object is set, a stream implementation prints the text to stderr and answers
 * without waiting. The pointer does not own its object, so one that is set must outlive its use or
 * be replaced first.
 */
#include "model/messages.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

class clsStream_Messages : public clsMessages
{
public:
    Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon, const QString& title) override
    {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(title), qUtf8Printable(text));
        // OK_Cancel falls to the default branch with plain OK, so both answer OK.
        switch (buttons) {
        case Msg_Buttons::Yes_No:
        case Msg_Buttons::Yes_No_Cancel: return Msg_Answer::Yes;
        case Msg_Buttons::Retry_Cancel: return Msg_Answer::Retry;
        default: return Msg_Answer::OK;
        }
    }
    QString Input_Box(const QString& text, const QString& title, const QString& preset) override
    {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(title), qUtf8Printable(text));
        return preset;
    }
};

clsStream_Messages g_Stream_Messages;
clsMessages* g_Messages = &g_Stream_Messages;

}

// An empty answer reads as a cancelled choice, so an implementation without a folder box needs no
// override.
QString clsMessages::Folder_Box(const QString& title, const QString&)
{
    std::fprintf(stderr, "[%s] (folder)\n", qUtf8Printable(title));
    return {};
}

QString clsMessages::File_Box(const QString& title, const QString&, File_Kind)
{
    std::fprintf(stderr, "[%s] (file)\n", qUtf8Printable(title));
    return {};
}

// The wanted default button is dropped here; an implementation that can preselect a button
// overrides this.
Msg_Answer clsMessages::Msg_Box_Default(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title,
                                        Msg_Answer)
{
    return Msg_Box(text, buttons, icon, title);
}

int clsMessages::Choice_Box(const QString& text, const QStringList& choices, Msg_Icon, const QString& title)
{
    std::fprintf(stderr, "[%s] %s (%s)\n", qUtf8Printable(title), qUtf8Printable(text),
                 qUtf8Printable(choices.join(QStringLiteral(" / "))));
    // Three choices give index 2; an empty list gives -1, the same as a closed box.
    return int(choices.size()) - 1;
}

clsMessages& Messages() { return *g_Messages; }

void Set_Messages(clsMessages* messages) { g_Messages = messages ? messages : &g_Stream_Messages; }

Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title)
{
    return g_Messages->Msg_Box(text, buttons, icon, title);
}

QString Input_Box(const QString& text, const QString& title, const QString& preset)
{
    return g_Messages->Input_Box(text, title, preset);
}

QString Folder_Box(const QString& title, const QString& start_folder)
{
    return g_Messages->Folder_Box(title, start_folder);
}

QString Choose_File(const QString& title, const QString& suggested, File_Kind kind)
{
    // A file to read is returned as picked, with no ending added and no question about replacing.
    if (kind == File_Kind::Table_To_Read)
        return g_Messages->File_Box(title, suggested, kind);
    QString offered = suggested;
    for (;;) {
        QString path = g_Messages->File_Box(title, offered, kind);
        if (path.isEmpty())
            return path;
        // The ending is added before the existence test: "menu" becomes "menu.xlsx", and that is
        // the name to be checked. In the other order an existing menu.xlsx would be replaced
        // unasked.
        if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
            path += QStringLiteral(".xlsx");
        if (!QFileInfo::exists(path))
            return path;
        const Msg_Answer answer =
            Msg_Box(QStringLiteral("Файл «%1» уже существует.\nЗаменить его?").arg(QDir::toNativeSeparators(path)),
                    Msg_Buttons::Yes_No, Msg_Icon::Question, title);
        if (answer == Msg_Answer::Yes)
            return path;
        // After a refusal the box opens again at the refused path, ending included, and the loop
        // goes on until a path is accepted or the box is cancelled.
        offered = path;
    }
}

Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title,
                   Msg_Answer default_answer)
{
    return g_Messages->Msg_Box_Default(text, buttons, icon, title, default_answer);
}

int Choice_Box(const QString& text, const QStringList& choices, Msg_Icon icon, const QString& title)
{
    return g_Messages->Choice_Box(text, choices, icon, title);
}
