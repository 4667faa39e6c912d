#pragma once

#include "model/messages.h"

// Message boxes and input prompts shown as Qt dialogs over the active window.
class clsWidget_Messages : public clsMessages
{
public:
    Msg_Answer Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title) override;
    QString Input_Box(const QString& text, const QString& title, const QString& preset) override;
};
