// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/widgets/TLogView.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClipboard.h"
#include "platform/scripted/ScriptedClock.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// The tone of a drawn pixel; text edges are blended with the background, so pixels are
// told apart by their hue rather than compared exactly.
enum class Tone { Background, Red, Green, Purple, Grey, Black, Other };
// Near-white comes first, so white (255, 255, 255) is Background and never Grey, even though its
// channels are equal. The hue tests need a clear lead over both other channels: (200, 30, 40) is
// Red because 200 exceeds 30 + 80 and 40 + 80.
Tone ToneOf(const QColor& c) {
  const int r = c.red(), g = c.green(), b = c.blue();
  if (r > 240 && g > 240 && b > 240) return Tone::Background;
  if (r > g + 80 && r > b + 80) return Tone::Red;
  if (g > r + 60 && g > b + 60) return Tone::Green;
  if (r > g + 40 && b > g + 40) return Tone::Purple;
  // Only near-neutral colours get this far. Channels within 12 of each other count as grey, and
  // red below 60 makes them Black: (40, 42, 38) is Black and (128, 128, 128) is Grey.
  if (qAbs(r - g) < 12 && qAbs(g - b) < 12) return r < 60 ? Tone::Black : Tone::Grey;
  return Tone::Other;
}

// How many pixels of the image have that tone.
int CountPixels(const QImage& image, Tone tone) {
  // Walks every pixel once; for a DrawEntry image that is 300 × 16 = 4800 pixels.
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += ToneOf(image.pixelColor(x, y)) == tone ? 1 : 0;
  return n;
}

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
public:
  explicit TPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  // Returns the base-class answer instead of true, so paint events still reach the widget and are
  // only counted.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
  int paints = 0;
};

// The image starts black and text antialiasing is off. A black pixel left in the result must
// therefore come from drawn text, and text edges stay close to their pure colour.
QImage DrawEntry(const QString& text) {
  QImage image(300, 16, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  TLogView::DrawEntryCell(painter, QRect(0, 0, 300, 16), text, Qt::white);
  return image;
}

TEST(TLogViewTest, EntriesAreDrawnInTheColourOfTheirKind) {
  const QImage error = DrawEntry(QStringLiteral("/* ERROR: [SQLite] no such table: x */"));
  EXPECT_GT(CountPixels(error, Tone::Red), 20);
  EXPECT_EQ(CountPixels(error, Tone::Grey), 0);
  EXPECT_EQ(CountPixels(error, Tone::Black), 0);  // the background is filled, the text is red
  const QImage note = DrawEntry(QStringLiteral("/* Executed */"));
  EXPECT_GT(CountPixels(note, Tone::Grey), 20);
  EXPECT_EQ(CountPixels(note, Tone::Red), 0);
  EXPECT_GT(CountPixels(DrawEntry(QStringLiteral(": done")), Tone::Purple), 20);
  EXPECT_GT(CountPixels(DrawEntry(QStringLiteral("/* ===================== a.sql===================== */")), Tone::Green), 20);
  // The carriage return inside the statement must not turn it into another kind; only black text
  // is expected.
  const QImage statement = DrawEntry(QStringLiteral("SELECT 1\r FROM t"));
  EXPECT_GT(CountPixels(statement, Tone::Black), 20);
  EXPECT_EQ(CountPixels(statement, Tone::Red) + CountPixels(statement, Tone::Green), 0);
  // The text starts 6 pixels in: the first columns stay background.
  const QImage sql = DrawEntry(QStringLiteral("WWWW"));
  // Columns 0 to 5 of every row must stay white, so the cell fills its own background and the text
  // is offset.
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 16; ++y) EXPECT_EQ(sql.pixelColor(x, y), QColor(Qt::white));
}

// The view stays hidden until the log holds an entry, and Clear hides it again.
TEST(TLogViewTest, FirstEntryShowsTheLogAndOpensItsPanel) {
  TLog log;
  QWidget outer;
  // The outer widget starts at height 0, so reaching kOpenPanelHeight shows that the first entry
  // opened the panel.
  outer.resize(400, 0);
  auto* panel = new QWidget(&outer);
  TLogView view(log);
  // AppendToForm is expected to put the view inside the given panel, checked by parentWidget
  // below.
  view.AppendToForm(panel);
  EXPECT_TRUE(view.isHidden());
  log.AddSql(QStringLiteral("SELECT 1"));
  EXPECT_FALSE(view.isHidden());
  EXPECT_EQ(outer.height(), TLog::kOpenPanelHeight);
  EXPECT_EQ(view.parentWidget(), panel);
  log.Clear();
  EXPECT_TRUE(view.isHidden());
}

TEST(TLogViewTest, ManyEntriesAreDrawnOnceWithTheNewestInView) {
  // A scripted clock makes the time-based refresh depend only on advanceMs, not on how fast the
  // test runs.
  auto clock = std::make_unique<TScriptedClock>();
  TScriptedClock* time = clock.get();
  Platform().setClock(std::move(clock));
  TLog log;
  TLogView view(log);
  view.resize(400, TLog::kOpenPanelHeight);
  log.AddSql(QStringLiteral("SELECT 0"));
  view.show();
  QCoreApplication::processEvents();
  // The counter is installed after the first show and event pass, so the initial paint is not
  // counted.
  TPaintCounter counter(view.viewport());
  // 400 entries are added without returning to the event loop. They only mark a refresh as
  // pending; none of them paints.
  for (int i = 1; i <= 400; ++i) log.AddSql(QStringLiteral("SELECT %1").arg(i));
  EXPECT_EQ(counter.paints, 0);  // nothing is drawn inside the loop
  EXPECT_TRUE(view.RefreshPending());
  // Two event passes are allowed for the deferred refresh to run and paint, which gives one or two
  // paints in all.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(view.RefreshPending());
  EXPECT_GE(counter.paints, 1);
  EXPECT_LE(counter.paints, 2);
  // Column 1 holds the entry's text, and the newest entry is the last row.
  const int last = log.RowCount() - 1;
  EXPECT_EQ(log.Cell(1, last), QStringLiteral("SELECT 400"));
  const QRect newest = view.CellRect(1, last);
  EXPECT_FALSE(newest.isEmpty());
  // The newest row's bottom-left corner lying inside the viewport shows that the view scrolled to
  // the end.
  EXPECT_TRUE(view.viewport()->rect().contains(newest.bottomLeft())) << newest.y();

  // A loop that keeps the event loop waiting still sees its newest line now and then.
  counter.paints = 0;
  // Less than kRefreshMs has passed on the scripted clock, so this entry is not drawn yet.
  log.AddSql(QStringLiteral("SELECT 401"));
  EXPECT_EQ(counter.paints, 0);
  // Once kRefreshMs has passed, the next entry paints at once inside AddSql and leaves no refresh
  // pending.
  time->advanceMs(TLogView::kRefreshMs);
  log.AddSql(QStringLiteral("SELECT 402"));
  EXPECT_EQ(counter.paints, 1);
  EXPECT_FALSE(view.RefreshPending());
  EXPECT_TRUE(view.viewport()->rect().contains(view.CellRect(1, log.RowCount() - 1).bottomLeft()));
}

TEST(TLogViewTest, CopyPutsTheCurrentEntryOnTheClipboard) {
  // A scripted clipboard captures the copied text so it can be read back through board.
  auto clipboard = std::make_unique<TScriptedClipboard>();
  TScriptedClipboard* board = clipboard.get();
  Platform().setClipboard(std::move(clipboard));
  TLog log;
  TLogView view(log);
  log.AddSql(QStringLiteral("SELECT 1"));
  // The note is the newest entry and becomes the current one; its copied text comes back wrapped
  // as a comment.
  log.AddNote(QStringLiteral("Selected rows: 1"));
  ASSERT_NE(view.PopupMenu(), nullptr);
  const QList<QAction*> actions = view.PopupMenu()->actions();
  // The popup menu is expected to hold exactly one action, Copy, bound to the platform's standard
  // copy shortcut.
  ASSERT_EQ(actions.size(), 1);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Copy"));
  EXPECT_EQ(actions[0]->shortcut(), QKeySequence(QKeySequence::Copy));
  actions[0]->trigger();
  EXPECT_EQ(board->text(), QStringLiteral("/* Selected rows: 1 */"));
}
} // namespace
