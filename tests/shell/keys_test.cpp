// Keys step exactly as clicks and the direction commands do; a double click
// is two steps; the standard shortcuts reach their commands; the title's
// length limit.
#include <QTest>
#include <functional>
#include <tuple>

#include "shell/picture_title.h"
#include "shell_harness.h"
#include "viewer/menu_commands.h"

namespace {

using namespace vexil;
using namespace vexil::testing;
using fixtures::MovieKind;
using fixtures::TempFile;

// What a step left: the position, the direction and the bitmap on screen.
using State = std::tuple<int, int, int>;

State StateOf(const Harness& h) {
  const ViewerDocument& doc = h.window.document();
  return {doc.CurIndex, doc.Forward, fixtures::PictureShown(doc)};
}

std::vector<State> Run(MovieKind kind, int steps, const std::function<void(Harness&)>& setup,
                       const std::function<void(Harness&)>& step) {
  Harness h;
  const TempFile movie(fixtures::MovieBytes(kind, 4), fixtures::FileNameFor(kind));
  h.Open(movie, fixtures::FileNameFor(kind));
  setup(h);
  std::vector<State> states;
  for (int n = 0; n < steps; ++n) {
    step(h);
    states.push_back(StateOf(h));
  }
  return states;
}

const auto kNoSetup = [](Harness&) {};
// Three forward clicks, so that the other way has somewhere to go.
const auto kThreeClicks = [](Harness& h) {
  for (int n = 0; n < 3; ++n) h.Click();
};

}  // namespace

class KeysTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTestSettings(); }
  void cleanupTestCase() { RemoveTestSettings(); }

  // Seven steps run over the end position and round again, in both kinds.
  void forwardKeysStepAsAClick() {
    for (const MovieKind kind : {MovieKind::ResourceFork, MovieKind::Riff}) {
      const std::vector<State> clicks = Run(kind, 7, kNoSetup, [](Harness& h) { h.Click(); });
      for (const int key :
           {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Right, Qt::Key_PageDown}) {
        const std::vector<State> keys = Run(kind, 7, kNoSetup, [key](Harness& h) { h.Key(key); });
        QCOMPARE(keys, clicks);
      }
      // Going backward, the same keys follow the direction in force.
      const auto backward = [](Harness& h) { h.window.action(kCmBackward)->trigger(); };
      const std::vector<State> backClicks = Run(kind, 6, backward, [](Harness& h) { h.Click(); });
      QCOMPARE(Run(kind, 6, backward, [](Harness& h) { h.Key(Qt::Key_Space); }), backClicks);
    }
  }

  void otherWayKeysRunTheDirectionCommandsAroundAStep() {
    for (const MovieKind kind : {MovieKind::ResourceFork, MovieKind::Riff}) {
      for (const bool forward : {true, false}) {
        const auto setup = [forward](Harness& h) {
          if (!forward) h.window.action(kCmBackward)->trigger();
          kThreeClicks(h);
        };
        const std::vector<State> commands = Run(kind, 5, setup, [forward](Harness& h) {
          h.window.action(forward ? kCmBackward : kCmForward)->trigger();
          h.Click();
          h.window.action(forward ? kCmForward : kCmBackward)->trigger();
        });
        for (const int key : {Qt::Key_Left, Qt::Key_PageUp, Qt::Key_Backspace}) {
          const std::vector<State> keys = Run(kind, 5, setup, [key](Harness& h) { h.Key(key); });
          QCOMPARE(keys, commands);
        }
      }
    }
    // The View menu shows the direction in force afterwards.
    Harness h;
    const TempFile movie(fixtures::MovieBytes(MovieKind::ResourceFork, 4), "MOVIE.VWM");
    h.Open(movie, "MOVIE.VWM");
    kThreeClicks(h);
    h.Key(Qt::Key_Left);
    QCOMPARE(h.shown(), 1);
    h.OpenMenu("&View");
    QVERIFY(h.window.action(kCmForward)->isChecked());
    QVERIFY(!h.window.action(kCmBackward)->isChecked());
  }

  void homeAndEndShowTheFirstAndLastBitmap() {
    for (const MovieKind kind : {MovieKind::ResourceFork, MovieKind::Riff}) {
      Harness h;
      const TempFile movie(fixtures::MovieBytes(kind, 4), fixtures::FileNameFor(kind));
      h.Open(movie, fixtures::FileNameFor(kind));
      h.Key(Qt::Key_End);
      QCOMPARE(h.shown(), 3);
      h.Key(Qt::Key_Home);
      QCOMPARE(h.shown(), 0);
      h.Click();  // on from there, as stepping would
      QCOMPARE(h.shown(), 1);
      QVERIFY(h.messages.empty());
    }
    // Without a movie they do nothing at all.
    Harness h;
    h.Key(Qt::Key_End);
    h.Key(Qt::Key_Space);
    QVERIFY(h.messages.empty());
    QCOMPARE(h.window.view().content(), shell::PictureView::Content::Nothing);
  }

  // Through the platform window, as a real double click arrives.
  void doubleClickStepsTwice() {
    Harness h;
    const TempFile movie(fixtures::MovieBytes(MovieKind::ResourceFork, 4), "MOVIE.VWM");
    h.Open(movie, "MOVIE.VWM");
    QTest::mouseDClick(h.window.windowHandle(), Qt::LeftButton, {},
                       h.viewport()->mapTo(&h.window, QPoint(5, 5)));
    QCOMPARE(h.window.document().CurIndex, std::int16_t{2});
    QCOMPARE(h.shown(), 1);
  }

  void standardShortcutsReachTheirCommands() {
    Harness h;
    h.Key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(h.openAsked, 1);
    const TempFile movie(fixtures::MovieBytes(MovieKind::ResourceFork, 2), "MOVIE.VWM");
    h.Open(movie, "MOVIE.VWM");
    h.Click();
    h.Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(h.saveAsked, 1);
    h.Key(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(h.window.view().zoom(), 2.0);
    h.Key(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(h.window.view().zoom(), 1.0);
    h.Key(Qt::Key_9, Qt::ControlModifier);
    QVERIFY(h.window.view().fitting());
    h.Key(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(h.window.view().zoom(), 1.0);
    QVERIFY(!h.window.view().fitting());
    h.Key(Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!h.window.isVisible());
  }

  // The whole title fits in 79 bytes; at 80 the name gives way to "...".
  void titleKeepsItsLimitAtTheBoundary() {
    ViewerDocument doc;
    doc.CurIndex = 3;
    doc.BitmapCount = 9;
    doc.PicWidth = 40;
    doc.PicHeight = 20;
    doc.PicDepth = 8;
    const std::string numbers = " [ 3/9 ] 40x20 8 bit";
    const std::size_t fixed = std::string("File: ").size() + numbers.size();
    struct Row {
      std::size_t nameBytes;
      std::string expectedName;
    };
    const std::size_t whole = shell::kTitleLimit - fixed;  // the longest name kept whole
    const std::vector<Row> rows = {
        {whole - 1, std::string(whole - 1, 'n')},
        {whole, std::string(whole, 'n')},
        {whole + 1, std::string(whole - 3, 'n') + "..."},
        {whole + 40, std::string(whole - 3, 'n') + "..."},
    };
    for (const Row& row : rows) {
      doc.FileTitle = std::string(row.nameBytes, 'n');
      const std::string title = shell::PictureTitle(doc);
      QCOMPARE(title, "File: " + row.expectedName + numbers);
      QVERIFY(title.size() <= shell::kTitleLimit);
    }
    // The name kept whole fills the title to exactly 79 bytes.
    doc.FileTitle = std::string(whole, 'n');
    QCOMPARE(shell::PictureTitle(doc).size(), std::size_t{79});
  }
};

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
