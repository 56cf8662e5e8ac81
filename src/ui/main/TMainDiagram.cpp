// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's foreign-key diagram and schema page.
#include "ui/main/TMain.h"

#include "catalog/TDb.h"
#include "catalog/diagram/FkDiagramSource.h"
#include "catalog/diagram/SchemaPageExport.h"
#include "ui/main/TConnectionPanel.h"
#include "ui/main/TFkDiagramPage.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

// Wires two commands: a click on a table in the diagram page selects that table, and the panel's
// schema-diagram export command runs Exportschemadiagram1Click.
void TMain::ConnectFkDiagram() {
  connect(tablesPage_->Pages()->FkDiagram(), &TFkDiagramPage::tableClicked, this,
          [this](const QString& table) { SelectTable(table); });
  panel_->SetCommand(TConnectionPanel::TCommand::ExportSchemaDiagram, [this] { Exportschemadiagram1Click(); });
}

// Builds the diagram input for the named table from the database's catalog and passes it to the
// diagram page to draw.
void TMain::PaintFkDiagram2(TDb& db, const TTable& table) {
  tablesPage_->Pages()->FkDiagram()->PaintFkDiagram2(FkDiagramInputFor(db, table.Name));
}

// With no database selected the command does nothing.
void TMain::Exportschemadiagram1Click() {
  if (TDb* db = GetSelectedDb()) ExportSchemaPage(*db);
}
