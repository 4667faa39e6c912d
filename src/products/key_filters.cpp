/*
 * Attaches one event filter to a text box that swallows a key press whose text holds a printable
 * character outside the allowed set; a later call for the same box just replaces the set.
 */
#include "products/key_filters.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class clsKey_Filter : public QObject
{
public:
    explicit clsKey_Filter(QLineEdit* edit) : QObject(edit)
    {
        setObjectName(Name);
        edit->installEventFilter(this);
    }
    static inline const QString Name = QStringLiteral("kolmirt_key_filter");
    QString Allowed;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || Allowed.isEmpty())
            return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        for (const QChar c : text)
            if (c.unicode() > 26 && c.isPrint() && !Allowed.contains(c))
                return true;
        return false;
    }
};

}

void Allow_Only(QLineEdit* edit, const QString& allowed)
{
    // The search by name among direct children finds the filter of an earlier call, so repeated
    // calls don't stack filters with different sets.
    auto* filter = static_cast<clsKey_Filter*>(edit->findChild<QObject*>(clsKey_Filter::Name, Qt::FindDirectChildrenOnly));
    if (!filter)
        filter = new clsKey_Filter(edit);
    filter->Allowed = allowed;
}
