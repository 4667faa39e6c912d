#pragma once

// The floor of the card benchmarks: a costing card written straight through UNO, the same
// cells and marks as the export writes, without the program's adapter.

#include "pricing/card_figures.h"

#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>

#include <QDate>
#include <QString>

// Opens the template as a new hidden document.
com::sun::star::uno::Reference<com::sun::star::frame::XModel> Bare_Open(
    const com::sun::star::uno::Reference<com::sun::star::frame::XComponentLoader>& desktop, const rtl::OUString& template_url);

// Stores the document as base + ".xlsx" and base + ".pdf" (nothing when base is empty), then closes it.
void Bare_Store_And_Close(const com::sun::star::uno::Reference<com::sun::star::frame::XModel>& model, const QString& base);

// One card of the default layout, stored under store_base unless it is empty.
void Bare_Card(const com::sun::star::uno::Reference<com::sun::star::frame::XComponentLoader>& desktop,
               const rtl::OUString& template_url, const clsCard_Figures& f, const QDate& date, const QString& number,
               const QString& store_base);
