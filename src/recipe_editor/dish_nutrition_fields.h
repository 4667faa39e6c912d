#pragma once

#include "nutrition/nutrition_store.h"

#include <QObject>

#include <optional>

class QComboBox;
class QPushButton;
class QWidget;
class clsNumber_Edit;

// The dish's part of nutrition in the recipe editor's dish panel, "fraDishNutrition": its menu
// section (cboSection: one of Menu_Sections or any text) and its heat-treatment losses of
// proteins, fats and carbohydrates in percent (txtLossP, txtLossF, txtLossC; blank is 0), with
// the named loss presets (cboLossPreset fills the three; "Запомнить набор" stores the three
// under a name asked for, replacing a preset of that name). Stored with the dish.
class clsDish_Nutrition_Fields : public QObject
{
    Q_OBJECT
public:
    explicit clsDish_Nutrition_Fields(QWidget* parent);

    QWidget* Panel() const { return m_Panel; }

    // Shows the stored fields of the dish (an empty name: a new dish, the defaults).
    void Show(const QString& table, const QString& dish);
    // The fields as typed; nothing, after the refusal's box and with the focus on the field,
    // when a loss is not a percent.
    std::optional<clsDish_Fields> Take();
    // Whether the fields differ from those shown last (a loss that is no number differs).
    bool Modified() const;
    // The fields shown last become those stored.
    void Stored(const clsDish_Fields& fields) { m_Loaded = fields; }

signals:
    void Changed();

private:
    void Show_Fields(const clsDish_Fields& fields);
    void Fill_Presets();
    void Preset_Chosen(int index);
    void Remember_Preset();
    // Esc puts the loss shown last back into the field being typed into.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* m_Panel = nullptr;
    QComboBox* m_cboSection = nullptr;
    clsNumber_Edit* m_Loss[3] = {};
    QComboBox* m_cboPreset = nullptr;
    QPushButton* m_cmdPreset = nullptr;
    QList<clsLoss_Preset> m_Presets;
    clsDish_Fields m_Loaded;
};
