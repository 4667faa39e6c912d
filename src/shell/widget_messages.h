/*
 * Declares the message sink that the start-up installs through Set_Messages in place of the
 * default one, each call blocking until the user has closed the dialog.
 */
#pragma once

#include "model/messages.h"

// Message boxes, input prompts and folder choices shown as Qt dialogs over the active window.
class clsWidget_Messages : public clsMessages
{
public:
    Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title) override;
    QString Input_Box(const QString& text, const QString& title, const QString& preset) override;
    QString Folder_Box(const QString& title, const QString& start_folder) override;
    QString File_Box(const QString& title, const QString& suggested, File_Kind kind) override;
    Msg_Answer Msg_Box_Default(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title,
                               Msg_Answer default_answer) override;
    // Returns the position in choices, counted from 0, or -1 for an empty list.
    int Choice_Box(const QString& text, const QStringList& choices, Msg_Icon icon, const QString& title) override;
};
