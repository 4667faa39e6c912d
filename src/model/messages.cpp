/*
 * Passes the free box functions on to the object g_Messages points at. That is the stream
 * implementation until Set_Messages names another, and again after a nullptr, so the pointer is
 * never null and the callers need no check. A replacement must outlive its use here.
 */
#include "model/messages.h"

#include <cstdio>

namespace {

class clsStream_Messages : public clsMessages
{
public:
    Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon, const QString& title) override
    {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(title), qUtf8Printable(text));
        switch (buttons) {
        case Msg_Buttons::Yes_No:
        // Both question forms answer Yes without waiting; OK and OK_Cancel fall to the default.
        case Msg_Buttons::Yes_No_Cancel: return Msg_Answer::Yes;
        case Msg_Buttons::Retry_Cancel: return Msg_Answer::Retry;
        default: return Msg_Answer::OK;
        }
    }
    QString Input_Box(const QString& text, const QString& title, const QString& preset) override
    {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(title), qUtf8Printable(text));
        // The preset counts as typed unchanged; an empty preset therefore reads like a cancelled
        // prompt.
        return preset;
    }
};

clsStream_Messages g_Stream_Messages;
clsMessages* g_Messages = &g_Stream_Messages;

}

// Not pure, so clsStream_Messages inherits it and reports every folder choice as cancelled.
QString clsMessages::Folder_Box(const QString& title, const QString&)
{
    std::fprintf(stderr, "[%s] (folder)\n", qUtf8Printable(title));
    return {};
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
