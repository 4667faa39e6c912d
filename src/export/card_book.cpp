#include "export/card_parts.h"

#include "model/busy_pointer.h"
#include "settings/settings_store.h"

namespace {

// The sheet name of a dish in the book of cards: the characters the office refuses in sheet
// names become spaces, and it is kept short enough for a stored workbook.
QString Book_Sheet_Name(const QString& dish)
{
    QString name = dish;
    for (QChar& ch : name)
        if (QStringLiteral("[]*?:/\\'").contains(ch))
            ch = QLatin1Char(' ');
    name = name.simplified().left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("Блюдо") : name;
}

}

void Put_Book_Sheet(clsCalc_Session& session, const clsCard_Job& job)
{
    if (!session.App || !session.App->Book_Open())
        return;
    const clsShown_Step step(session);
    bool added = false;
    step([&] {
        Session_App(session).Add_Book_Sheet(Book_Sheet_Name(job.Dish_Name));
        added = true;
    });
    if (added)
        Fill_Card(Session_App(session), step, job.Sheet);
}

void Begin_Card_Book(clsCalc_Session& session)
{
    if (!session.App || Reg_Get(Sections::Documents, QStringLiteral("Cards_One_Book"), QStringLiteral("0")) != u"1")
        return;
    try {
        const clsShown_Step step(session);
        step([&] { Session_App(session).Open_Book(Card_Template(), QStringLiteral("calc_all")); });
    } catch (const Card_Stopped&) {
    }
}

void End_Card_Book(clsCalc_Session& session)
{
    if (!session.App || !session.App->Book_Open())
        return;
    const clsBusy_Pointer busy;
    try {
        const clsShown_Step step(session);
        step([&] { Session_App(session).Finish_Book(); });
    } catch (const Card_Stopped&) {
    }
}
