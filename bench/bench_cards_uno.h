#pragma once

// The floors and references of the card and menu-sheet benchmarks: a costing card and a menu
// sheet written straight through UNO, the same cells and marks as the exports write, without
// the program's adapter. The cell-by-cell loops write one cell and one mark per call, as the
// exports did before they wrote by blocks, into templates loaded with a window as the exports
// loaded them; the block loops write the rectangles, fonts and frame the block exports write, in
// the fewest calls the office has for them, and load a template nobody sees without a window
// and without laying it out again after every write, as the exports do now.

#include "pricing/card_figures.h"
#include "pricing/menu_figures.h"

#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>

#include <QDate>
#include <QString>

#include <vector>

// The office slot (Office_Link) this thread's block loops load their workbooks in, and which
// of the two files Bare_Finish stores on this thread.
inline thread_local int Bare_Office_Slot = 0;
inline thread_local bool Bare_Store_Xlsx = true;
inline thread_local bool Bare_Store_Pdf = true;

// Opens the template as a new document in a window of its own, hidden unless visible.
com::sun::star::uno::Reference<com::sun::star::frame::XModel> Bare_Open(
    const com::sun::star::uno::Reference<com::sun::star::frame::XComponentLoader>& desktop, const rtl::OUString& template_url,
    bool visible = false);

// A hidden document: stored as base + ".xlsx" and base + ".pdf" (nothing when base is empty),
// then closed. A shown one is left open, marked unmodified, for Bare_Close_All.
void Bare_Finish(const com::sun::star::uno::Reference<com::sun::star::frame::XModel>& model, const QString& base,
                 bool visible = false);
// Closes every document of the office.
void Bare_Close_All(const com::sun::star::uno::Reference<com::sun::star::frame::XComponentLoader>& desktop);

// One card of the default layout, stored under store_base unless it is empty (or shown).
void Bare_Card(const com::sun::star::uno::Reference<com::sun::star::frame::XComponentLoader>& desktop,
               const rtl::OUString& template_url, const clsCard_Figures& f, const QDate& date, const QString& number,
               const QString& store_base, bool visible = false);
void Bare_Card_Blocks(const com::sun::star::uno::Reference<com::sun::star::frame::XComponentLoader>& desktop,
                      const rtl::OUString& template_url, const clsCard_Figures& f, const QDate& date,
                      const QString& number, const QString& store_base, bool visible = false);

// One menu sheet of the default layout headed by the variant's name, stored under store_base.
void Bare_Menu_Sheet(const com::sun::star::uno::Reference<com::sun::star::frame::XComponentLoader>& desktop,
                     const rtl::OUString& template_url, const QString& variant,
                     const std::vector<clsMenu_Sheet_Line>& lines, const QString& store_base);
void Bare_Menu_Sheet_Blocks(const rtl::OUString& template_url, const QString& variant,
                            const std::vector<clsMenu_Sheet_Line>& lines, const QString& store_base);
