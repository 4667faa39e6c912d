#pragma once

#include <QObject>
#include <QString>

// Tells the open windows that a reference list or a setting has changed, so that a window
// that shows it (the menu window's sale points, the product window's suppliers) takes the
// change at once instead of at its next opening. The windows that change the lists raise
// these after the change is stored; listeners reread what they show.
class clsList_Changes : public QObject
{
    Q_OBJECT
public:
    // The one object of the program.
    static clsList_Changes& Instance();

signals:
    // A sale point was added, renamed or deleted.
    void Sale_Points_Changed();
    // A supplier was added, renamed or deleted.
    void Suppliers_Changed();
    // The list of menu variants (Menu_Names) was stored anew.
    void Menu_Names_Changed();
    // A value of the settings store was stored by the settings window (section number, key).
    void Setting_Changed(int section, const QString& key);
    // A recipe base or a dish was added, changed or deleted by the recipe editor.
    void Recipes_Changed();

private:
    clsList_Changes() = default;
};
