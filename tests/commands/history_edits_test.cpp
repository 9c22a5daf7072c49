// The undo history over real edits: every state, reached by Undo and Redo or read as a picture,
// shows exactly the picture recorded for it, whatever the states share between them.
#include "commands/brightnessdialog.h"
#include "commands/commands_fixture.h"
#include "commands/fadedialog.h"
#include "commands/imagesizedialog.h"
#include "document/historystate.h"
#include "document/tilegrid.h"

#include <algorithm>
#include <utility>

namespace commandstest {
namespace {

class HistoryEdits : public CommandsTest {
public: // the edits' lambdas reach the fixture through a reference
    using CommandsTest::answer;
    using PaintingTest::choose;
    using PaintingTest::gesture;
    using Edit = std::function<void(HistoryEdits&, PaintingWindow&)>;

    // The model: a plain whole copy of what the user saw at each state an edit ended with.
    struct Recorded {
        const HistoryState* state;
        QImage picture;
        const char* edit;
    };

    void stroke(PaintingWindow& w, QPoint from, QPoint to, Color color = RGB(0, 0, 0)) {
        choose(w, "PencilTool");
        w.currentForegroundColor = color;
        w.p->graphics().foreColor = color;
        gesture(w, from, {(from + to) / 2, to});
    }

    // Runs the edits, then walks Undo down to the first state and Redo back up, comparing each
    // recorded state with its copy, both as put back and as read from the history.
    void runAndWalk(PaintingWindow& w, const std::vector<std::pair<const char*, Edit>>& edits) {
        auto held = [&w](const HistoryState* state) {
            return std::any_of(w.history.begin(), w.history.end(),
                               [state](auto& s) { return s.get() == state; });
        };
        std::vector<Recorded> recorded{{w.history[size_t(w.currentUndoState)].get(), shown(w), "before"}};
        for (const auto& [name, edit] : edits) {
            edit(*this, w);
            // A state dropped by the limit or the redo cut leaves the model too.
            std::erase_if(recorded, [&](const Recorded& r) { return !held(r.state); });
            recorded.push_back({w.history.back().get(), shown(w), name});
        }
        auto check = [&](int state) {
            for (const Recorded& r : recorded)
                if (r.state == w.history[size_t(state)].get()) {
                    SCOPED_TRACE(std::string(r.edit) + ", state " + std::to_string(state));
                    // Read as the view reads it: a write access would make Undo write every tile.
                    EXPECT_EQ(std::as_const(*w.p).image(), r.picture);
                    EXPECT_EQ(w.history[size_t(state)]->statePicture.picture()->image(), r.picture);
                }
        };
        for (int state = states(w); state >= 1; --state) {
            ASSERT_EQ(w.currentUndoState, state);
            check(state);
            w._EditUndo_Action();
        }
        for (int state = 1; state <= states(w); ++state) {
            ASSERT_EQ(w.currentUndoState, state);
            check(state);
            w._EditRedo_Action();
        }
    }
};

TEST_F(HistoryEdits, EveryStateComesBackPixelForPixel) {
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"stroke",
         [](HistoryEdits& t, PaintingWindow& w) {
             t.stroke(w, {10, 10}, {140, 90});
         }},
        {"stroke across a tile edge",
         [](HistoryEdits& t, PaintingWindow& w) {
             t.stroke(w, {60, 70}, {70, 60}, RGB(255, 0, 0));
         }},
        {"fill",
         [](HistoryEdits& t, PaintingWindow& w) {
             w.p->graphics().foreColor = RGB(255, 255, 255);
             w.p->graphics().fillRect(50, 50, 40, 30); // a region to fill, drawn unrecorded
             t.choose(w, "PaintBucketTool");
             w.currentForegroundColor = RGB(0, 0, 255);
             t.gesture(w, {70, 60}, {});
         }},
        {"paste",
         [](HistoryEdits&, PaintingWindow& w) { floatPicture(w, noise(30, 20, 9), QPoint(50, 40)); }},
        {"move of the float",
         [](HistoryEdits& t, PaintingWindow& w) {
             t.gesture(w, {55, 45}, {{100, 70}});
         }},
        {"crop",
         [](HistoryEdits&, PaintingWindow& w) {
             w.flattenPicture(true);
             mark(w, QRect(3, 2, 140, 95));
             w._ImageCrop_Action();
         }},
        {"stroke after the crop",
         [](HistoryEdits& t, PaintingWindow& w) {
             t.stroke(w, {5, 5}, {130, 8});
         }},
        {"rotate", [](HistoryEdits&, PaintingWindow& w) { w._ImageRotate90CW_Action(); }},
        {"image size",
         [](HistoryEdits& t, PaintingWindow& w) {
             t.answer<ImageSizeDialog>([](ImageSizeDialog& d) {
                 d.NewWidthEditField->setText("130");
                 d.NewHeightEditField->setText("150");
                 d.PushButton1->push();
             });
             w._ImageImageSize_Action();
         }},
        {"brightness",
         [](HistoryEdits& t, PaintingWindow& w) {
             t.answer<AdjustBrightnessDialog>([](AdjustBrightnessDialog& d) {
                 d.BrightnessSlider->setValue(80);
                 d.OKButton->push();
             });
             w._ImageBrightness_Action();
         }},
        {"a whole new picture, as Revert installs it",
         [](HistoryEdits&, PaintingWindow& w) {
             w.setPTo(noise(150, 100, 5));
             w.appendCurrentStateToHistory();
         }},
        {"stroke after it",
         [](HistoryEdits& t, PaintingWindow& w) {
             t.stroke(w, {1, 99}, {149, 1});
         }},
    };
    for (const int limit : {50, 4}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        PreferencesModule::pMaximumHistoryStates = limit;
        PaintingWindow* w = noisy(150, 100);
        runAndWalk(*w, edits);
        // A change after Undo drops the redo states and shares with the state it came from.
        for (int i = 0; i < 3; ++i)
            w->_EditUndo_Action();
        runAndWalk(*w, {{"stroke after Undo", [](HistoryEdits& t, PaintingWindow& w) {
                             t.stroke(w, {20, 20}, {25, 90});
                         }}});
        discard(w);
    }
}

// Writers that say where they wrote (fills, clearing, shapes, selection edits, previews) on a picture
// of many tiles: each state still holds every pixel of the picture as it was.
TEST_F(HistoryEdits, StatesAfterWritersThatNameTheirAreaComeBackPixelForPixel) {
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"clear of a marked selection",
         [](HistoryEdits&, PaintingWindow& w) {
             mark(w, QRect(40, 30, 100, 80));
             w._EditClear_Action();
         }},
        {"bucket fill of the cleared area",
         [](HistoryEdits& t, PaintingWindow& w) {
             t.choose(w, "PaintBucketTool");
             w.currentForegroundColor = RGB(0, 0, 255);
             t.gesture(w, {60, 60}, {});
         }},
        {"bucket fill inside a marked selection",
         [](HistoryEdits& t, PaintingWindow& w) {
             mark(w, QRect(90, 70, 40, 30));
             t.choose(w, "PaintBucketTool");
             w.currentForegroundColor = RGB(255, 0, 0);
             t.gesture(w, {100, 80}, {});
         }},
        {"flip of a marked selection",
         [](HistoryEdits&, PaintingWindow& w) {
             mark(w, QRect(100, 50, 90, 70));
             w._EditTransformFlipHorizontal_Action();
         }},
        {"filled rectangle",
         [](HistoryEdits& t, PaintingWindow& w) {
             w.performDeselectAction();
             t.choose(w, "RectangleFilledTool");
             w.currentForegroundColor = RGB(255, 255, 0);
             t.gesture(w, {150, 20}, {{250, 150}});
         }},
        {"lift and move of a marked selection",
         [](HistoryEdits& t, PaintingWindow& w) {
             mark(w, QRect(20, 120, 70, 50));
             t.choose(w, "MoveFloatTool");
             t.gesture(w, {30, 130}, {{60, 150}});
         }},
        {"stroke after the float is dropped",
         [](HistoryEdits& t, PaintingWindow& w) {
             t.stroke(w, {5, 190}, {290, 185});
         }},
        {"brightness of a marked selection",
         [](HistoryEdits& t, PaintingWindow& w) {
             mark(w, QRect(10, 10, 120, 90));
             t.answer<AdjustBrightnessDialog>([](AdjustBrightnessDialog& d) {
                 d.BrightnessSlider->setValue(70);
                 d.OKButton->push();
             });
             w._ImageBrightness_Action();
         }},
        {"fade, recorded as the next press records it",
         [](HistoryEdits& t, PaintingWindow& w) {
             w.performDeselectAction();
             t.answer<FadeDialog>([](FadeDialog& d) {
                 d.OpacitySlider->setValue(30);
                 d.OpacitySlider->setValue(60);
                 d.OKButton->push();
             });
             w._EditFade_Action();
             w.needToAppendCurrentStateToHistoryAfterFade = false;
             w.appendCurrentStateToHistory();
         }},
        {"stroke after the fade",
         [](HistoryEdits& t, PaintingWindow& w) {
             t.stroke(w, {280, 10}, {200, 120});
         }},
    };
    for (const int limit : {50, 4}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        PreferencesModule::pMaximumHistoryStates = limit;
        PaintingWindow* w = noisy(300, 200);
        runAndWalk(*w, edits);
        discard(w);
    }
    PreferencesModule::pFadeOpacity = 100;
}

// The oldest state kept by the limit, reached after many later strokes each sharing all but a few
// tiles with the one before.
TEST_F(HistoryEdits, TheOldestStateSurvivesManyLaterStrokes) {
    PreferencesModule::pMaximumHistoryStates = 10;
    PaintingWindow* w = noisy(200, 130);
    std::vector<std::pair<const char*, Edit>> edits;
    for (int i = 0; i < 25; ++i)
        edits.push_back({"stroke", [i](HistoryEdits& t, PaintingWindow& w) {
                             t.stroke(w, {(i * 37) % 200, (i * 11) % 130}, {(i * 53) % 200, (i * 29) % 130},
                                      RGB(i * 10, 255 - i * 10, 0));
                         }});
    runAndWalk(*w, edits);
    EXPECT_EQ(states(*w), 11);
    discard(w);
}

// Undo writes only the tiles that may differ from the state it puts back: pixels drawn since the
// last state, in an area their writer named, come back too where both states share the tile.
TEST_F(HistoryEdits, UndoPutsBackPixelsDrawnSinceTheLastState) {
    PaintingWindow* w = noisy(300, 200);
    const QImage before = shown(*w);
    stroke(*w, {10, 10}, {40, 30});
    {
        HistoryChanges::Area drawn(*w->historyChanges, QRect(200, 120, 30, 20));
        w->p->graphics().foreColor = RGB(255, 0, 0);
        w->p->graphics().fillRect(200, 120, 30, 20);
    }
    w->_EditUndo_Action();
    EXPECT_EQ(std::as_const(*w->p).image(), before);
    discard(w);
}

// Each edit changes every tile right of a column that moves on by one tile each time, so every
// state keeps one tile of each state before it. Those kept tiles must not hold on to the memory of
// all the other tiles made with them once the limit has dropped their states.
TEST_F(HistoryEdits, TilesKeptFromDroppedStatesHoldNoMoreThanThemselves) {
    PreferencesModule::pMaximumHistoryStates = 3;
    constexpr int kTiles = 40;
    constexpr int kSide = TileGrid::kTileSide;
    PaintingWindow* w = noisy(kTiles * kSide, kSide);
    std::vector<std::pair<const char*, Edit>> edits;
    for (int column = 1; column < kTiles; ++column)
        edits.push_back({"inversion right of a column", [column](HistoryEdits&, PaintingWindow& w) {
                             QImage& image = w.p->image();
                             for (int y = 0; y < image.height(); ++y) {
                                 auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                                 for (int x = column * kSide; x < image.width(); ++x)
                                     row[x] ^= 0x00ffffffu;
                             }
                             w.appendCurrentStateToHistory();
                         }});
    runAndWalk(*w, edits);
    const std::size_t picture = std::size_t(w->p->image().sizeInBytes());
    EXPECT_LE(historyBytes(w->history), std::size_t(states(*w) + 1) * picture);
    discard(w);
}

} // namespace
} // namespace commandstest
