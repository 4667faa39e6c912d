#include "support/test_support.h"

#include "model/error.h"
#include "settings/program_locale.h"

#include <QCoreApplication>
#include <QSettings>

// Every test runs in the program's locale from the moment its application object exists,
// as the program does, whatever LANG and LC_ALL say.
Q_COREAPP_STARTUP_FUNCTION(Use_Program_Locale)

clsTest_Messages::clsTest_Messages() { Set_Messages(this); }

clsTest_Messages::~clsTest_Messages() { Set_Messages(nullptr); }

Msg_Answer clsTest_Messages::Msg_Box(const QString& text, Msg_Buttons buttons, Msg_Icon icon, const QString& title)
{
    Boxes.append({text, buttons, icon, title, false, {}});
    if (!m_Answers.isEmpty())
        return m_Answers.takeFirst();
    switch (buttons) {
    case Msg_Buttons::Yes_No:
    case Msg_Buttons::Yes_No_Cancel: return Msg_Answer::Yes;
    case Msg_Buttons::Retry_Cancel: return Msg_Answer::Retry;
    default: return Msg_Answer::OK;
    }
}

QString clsTest_Messages::Input_Box(const QString& text, const QString& title, const QString& preset)
{
    Boxes.append({text, Msg_Buttons::OK_Cancel, Msg_Icon::None, title, true, preset});
    return m_Typed.isEmpty() ? preset : m_Typed.takeFirst();
}

QStringList clsTest_Messages::Texts() const
{
    QStringList texts;
    for (const auto& b : Boxes)
        texts << b.Text;
    return texts;
}

clsTemp_Settings::clsTemp_Settings()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_Dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_Dir.path());
}

clsTemp_Settings::~clsTemp_Settings() = default;

void Use_Russian_Locale() { Use_Program_Locale(); }

long Error_Number(const std::function<void()>& call, QString* description)
{
    try {
        call();
    } catch (const clsError& e) {
        if (description)
            *description = e.Description();
        return e.Number();
    }
    return 0;
}
