/*
 * Runs the steps of a costing card and settles what a failure does to the rest of it. Put_Card
 * opens and shows the workbook through the step it is given and hands the same step to Fill_Card.
 * Both step types absorb ordinary errors and throw Card_Stopped once the office is gone.
 */
#include "export/card_parts.h"

#include "model/busy_pointer.h"
#include "model/shared_values.h"

#include <QFileInfo>

void Tell(const QString& text, Msg_Icon icon, const QString& title)
{
    const clsNormal_Pointer pointer;
    Msg_Box(text, Msg_Buttons::OK, icon, title);
}

void Report_Office_Gone(const clsError& e)
{
    Tell(QStringLiteral("Калькуляция не закончена: ") + e.Description(), Msg_Icon::Critical);
}

QString Failure_Text(const QString& description)
{
    return QStringLiteral("Возникла ошибка: ") + description;
}

void clsShown_Step::operator()(const std::function<void()>& action) const
{
    try {
        action();
    } catch (const clsError& e) {
        if (e.Number() == Err::Office_Gone) {
            Report_Office_Gone(e);
            m_Session.App.reset();
            // Thrown inside a handler, so the std::exception branch below cannot catch it and it
            // leaves the step.
            throw Card_Stopped{};
        }
        Tell(Failure_Text(e.Description()), Msg_Icon::Critical);
    } catch (const std::exception& e) {
        Tell(Failure_Text(QString::fromLocal8Bit(e.what())), Msg_Icon::Critical);
    }
}

void clsHanded_Step::operator()(const std::function<void()>& action)
{
    try {
        action();
    } catch (const clsError& e) {
        Failed = true;
        if (e.Number() == Err::Office_Gone) {
            // Kept apart from Messages, so the loss is not also told as an ordinary failure.
            Gone = e;
            throw Card_Stopped{};
        }
        Messages << Failure_Text(e.Description());
    } catch (const std::exception& e) {
        Failed = true;
        Messages << Failure_Text(QString::fromLocal8Bit(e.what()));
    }
}

clsSpreadsheet_App& Session_App(clsCalc_Session& session)
{
    if (!session.App)
        throw clsError(Err::Office_Gone, QStringLiteral("нет связи с LibreOffice Calc"));
    return *session.App;
}

QString Card_Template()
{
    return Bases_Dir + QLatin1Char('/') + Templates_Subdir + QStringLiteral("/calc.xlt");
}

QString Card_Kind()
{
    // For calc.xlt this gives "calc".
    return QFileInfo(Card_Template()).completeBaseName();
}

void Put_Card(clsSpreadsheet_App& app, const clsStep& step, const clsCard_Job& job, int store_number,
              const std::function<bool()>& pdf_wanted, const std::function<void()>& stored)
{
    // Writing into whatever workbook happens to be active would spoil another card.
    bool opened = false;
    step([&] {
        app.Open_Workbook(Card_Template(), {}, store_number);
        // Reached only when the opening succeeded; an absorbed failure returns normally, so this
        // flag alone tells the two apart.
        opened = true;
    });
    if (!opened)
        return;
    Fill_Card(app, step, job.Sheet);
    // Failures absorbed while filling do not prevent this, so a card may be stored with cells
    // missing.
    step([&] { app.Show(pdf_wanted, stored); });
}
