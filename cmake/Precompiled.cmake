# SPDX-License-Identifier: GPL-3.0-or-later
# Precompiled headers: the Qt and standard headers most of our sources include are parsed
# once per target instead of once per source. Only third-party headers go in (and the tests'
# printers, which every test file gets first anyway), so editing our own headers never
# rebuilds a precompiled header. Each source still includes what it uses: a build with
# -DKESTREL_PCH=OFF compiles every file as written, and clang-tidy (scripts/clang-tidy.sh)
# reads every file without the precompiled headers, so a missing include fails there.
option(KESTREL_PCH "Precompile the widely used Qt and standard headers" ON)

set(KESTREL_PCH_CORE
  <algorithm> <atomic> <chrono> <functional> <memory> <optional> <string> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash>
  <QList> <QLocale> <QMap> <QObject> <QPointer> <QRegularExpression> <QSet> <QString>
  <QStringList> <QTimer> <QVariant> <QVector>
  <QSqlDatabase> <QSqlQuery> <QSqlRecord>
  <QColor>)
set(KESTREL_PCH_WIDGETS ${KESTREL_PCH_CORE}
  <QAbstractButton> <QAction> <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog>
  <QEvent> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QMouseEvent>
  <QPainter> <QPushButton> <QSplitter> <QTabWidget> <QTableWidget> <QToolBar> <QToolButton>
  <QTreeWidget> <QWidget>)

# kestrel_precompile(TARGET HEADERS...): precompiles HEADERS for TARGET when enabled.
function(kestrel_precompile target)
  if(KESTREL_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# kestrel_reuse_precompiled(TARGET FROM): TARGET uses FROM's precompiled header; the two
# must compile with the same flags (GCC refuses a header built otherwise: -Winvalid-pch).
function(kestrel_reuse_precompiled target from)
  if(KESTREL_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
