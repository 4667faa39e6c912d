#pragma once

#include "recipes/dish.h"
#include "recipes/recipe_edit_store.h"

#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class clsRecipe_Lines;
class clsDish_Nutrition_Fields;

// The dish the recipe editor shows, in the panel "fraDish": its base, name, output and code,
// its product lines (clsRecipe_Lines), and "Сохранить" and "Вернуть". The dish is edited here
// and stored as a whole, after the checks of First_Refusal and a question for each line whose
// net mass is above its gross; leaving a changed dish asks whether to store it. Every text the
// user is shown has the title "Рецептуры".
class clsDish_Panel : public QObject
{
    Q_OBJECT
public:
    // Builds the panel as a child of parent; caption is the window's settings section, window
    // the parent of the pickers.
    clsDish_Panel(QWidget* parent, const QString& caption, QWidget* window);

    QWidget* Panel() const { return m_Panel; }
    clsRecipe_Lines* Lines() const { return m_Lines; }
    clsDish_Nutrition_Fields* Nutrition() const { return m_Nutrition; }

    // Whether a dish is shown (a stored one, or a new one being written).
    bool Shown() const { return m_Shown; }
    // The base of the dish shown.
    const std::optional<Recipe_Base>& Base() const { return m_Base; }
    // The stored name of the dish shown; empty for a new dish.
    const QString& Original_Name() const { return m_Original_Name; }
    // The dish as the panel shows it now.
    Dish Current() const;
    // Whether it differs from what was read or last stored.
    bool Modified() const;

    void Show(const std::optional<Recipe_Base>& base, const Dish& dish, const QString& original, bool shown);
    // No dish shown; the base line names the selected base, if any.
    void Clear(const std::optional<Recipe_Base>& base);
    // The dish shown was deleted: nothing is left to ask about.
    void Forget();
    void Focus_Name();

    // "Сохранить": true when the dish is stored (or nothing needed storing). Stored follows.
    bool Save();
    // Asks whether to store a changed dish; false when the user stays with it. stored is set
    // when the user answered Да: whether the dish was stored.
    bool Leave(bool& stored);
    // "Вернуть": the dish as read or last stored.
    void Revert();

    void Enable_Commands();

signals:
    // A field or line changed, or another dish is shown.
    void Changed();
    // Stored by "Сохранить" (not on leaving): the browser is to be read again.
    void Stored(qint64 base_row, const QString& name);

private:
    void Build(QWidget* parent, const QString& caption, QWidget* window);
    bool Store(bool leaving);
    // Points the user at the part of the dish a refusal names.
    void Focus_Field(int field, int line);

    QWidget* m_Panel = nullptr;
    QLabel* m_lblBase = nullptr;
    QLineEdit* m_txtName = nullptr;
    QLineEdit* m_txtOut = nullptr;
    QLineEdit* m_txtCode = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdRevert = nullptr;
    clsRecipe_Lines* m_Lines = nullptr;
    clsDish_Nutrition_Fields* m_Nutrition = nullptr;

    // The dish shown: its base, what it was when read or last stored (the name, output and
    // code are in the text boxes, the lines in the grid), and its stored name.
    std::optional<Recipe_Base> m_Base;
    Dish m_Loaded;
    QString m_Original_Name;
    bool m_Shown = false;
};
