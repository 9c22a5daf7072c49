// Brightness and Fade: live previews from the picture shown, OK, Cancel and the history.
#include "commands/brightnessdialog.h"
#include "commands/commands_fixture.h"
#include "commands/fadedialog.h"
#include "commands/imagemath.h"
#include "commands/pixelblend.h"

namespace commandstest {
namespace {

// Helpers that compute, from a given picture, what a preview or a confirmed result must look like.
// The tests compare the window's picture against these at each slider step.
class Previews : public CommandsTest {
protected:
    // The picture with the area blended toward black or white as the slider value says.
    static QImage brighter(const QImage& picture, int slider, QRect area) {
        const commands::BrightnessBlend blend = commands::brightnessBlend(slider);
        QImage result = picture.copy();
        area &= result.rect();
        // The area is first clipped to the picture. It is then blended in place at its own
        // top-left, so every pixel outside it keeps the copied value.
        commands::blendTowardGrey(picture, area, result, area.topLeft(), blend.level, blend.towardWhite);
        return result;
    }
    static QImage faded(const QImage& older, const QImage& newer, int opacity) {
        QImage result = newer.copy();
        // The whole picture is blended, with the level taken from the opacity just as the Fade
        // command does.
        commands::blendPictures(older, newer, result, result.rect(), commands::fadeLevel(opacity));
        return result;
    }
    // Records the current picture as a new history state after filling a rectangle of it.
    static void change(PaintingWindow& w, QRect rect, Color color) {
        w.p->graphics().foreColor = color;
        w.p->graphics().fillRect(rect.x(), rect.y(), rect.width(), rect.height());
        // Making the fill its own state gives Fade a pair of states to blend, and gives Undo
        // something to take back.
        w.appendCurrentStateToHistory();
    }
};

// The slider steps out of order and back through 50. Each preview must equal a fresh blend of the
// original, which shows that steps never build on the previous preview.
TEST_F(Previews, BrightnessPreviewsEachStepFromWhatWasShownAndCancelPutsItBack) {
    for (const bool ok : {false, true}) {
        PaintingWindow* w = noisy();
        const QImage original = w->p->image().copy();
        // Clearing the unsaved flag first means its value at the end shows only what OK or Cancel
        // did.
        w->changesHaveBeenMadeSinceFileWasLastSaved = false;
        answer<AdjustBrightnessDialog>([&](AdjustBrightnessDialog& d) {
            for (const int value : {0, 100, 49, 51, 25, 50, 73}) {
                d.BrightnessSlider->setValue(value);
                EXPECT_EQ(w->p->image(), brighter(original, value, original.rect())) << value;
            }
            (ok ? d.OKButton : d.CancelButton)->push();
        });
        w->_ImageBrightness_Action();
        EXPECT_EQ(w->p->image(), ok ? brighter(original, 73, original.rect()) : original);
        // OK adds one state and Cancel adds none, and in both cases the newest state matches the
        // picture left shown.
        EXPECT_EQ(states(*w), ok ? 2 : 1);
        EXPECT_EQ(newestState(*w), w->p->image());
        EXPECT_EQ(w->changesHaveBeenMadeSinceFileWasLastSaved, ok);
        // Neither the module's flag nor the window's preview flag may be left set once the dialog
        // has closed.
        EXPECT_FALSE(TessivarModule::continueWithBrightnessChange);
        EXPECT_FALSE(w->imageCommandPreview);
        if (ok) {
            // Undo after OK must bring back the picture from before the preview.
            w->_EditUndo_Action();
            EXPECT_EQ(w->p->image(), original);
        }
        discard(w);
    }
}

// With a marked selection, only the selected area of the picture changes. With a float, only the
// float changes, and the picture under it stays as it was.
TEST_F(Previews, BrightnessChangesOnlyTheSelectionAndAFloatOnlyItself) {
    for (const Selection kind : {Selection::Marked, Selection::Floating}) {
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(std::string(name(kind)) + (ok ? ", OK" : ", Cancel"));
            PaintingWindow* w = noisy();
            const QImage under = w->p->image().copy();
            const QImage seen = withSelection(*w, kind);
            // Holding the pointer lets Cancel be checked to restore the very same float object,
            // not just an equal copy.
            const PicturePtr heldBefore = w->selectionPicture;
            const QImage floatBefore = heldBefore->image().copy();
            // The selection rectangle in picture coordinates, used to bound the expected blend.
            const QRect rect(w->selectionLeft, w->selectionTop, w->selectionWidth, w->selectionHeight);
            answer<AdjustBrightnessDialog>([&](AdjustBrightnessDialog& d) {
                d.BrightnessSlider->setValue(0);
                if (kind == Selection::Marked) {
                    EXPECT_EQ(w->p->image(), brighter(under, 0, rect));
                } else {
                    EXPECT_EQ(w->p->image(), under); // the float changes, not what lies under it
                    EXPECT_EQ(w->selectionPicture->image(), brighter(floatBefore, 0, floatBefore.rect()));
                    EXPECT_EQ(shown(*w), brighter(seen, 0, rect));
                }
                (ok ? d.OKButton : d.CancelButton)->push();
            });
            w->_ImageBrightness_Action();
            EXPECT_EQ(shown(*w), ok ? brighter(seen, 0, rect) : seen);
            EXPECT_TRUE(w->selectionExists);
            EXPECT_EQ(newestState(*w), shown(*w));
            if (!ok) {
                EXPECT_EQ(w->selectionPicture, heldBefore); // the very float that was shown
                EXPECT_EQ(w->selectionPicture->image(), floatBefore);
                EXPECT_EQ(w->p->image(), under);
            }
            if (kind == Selection::Floating) {
                // After working on a float, the move-float tool is the one selected.
                EXPECT_TRUE(platform::textEquals(w->selectedTool, "MoveFloatTool"));
            }
            discard(w);
        }
    }
}

// After Undo, the preview starts from the state now shown, not from the undone change.
TEST_F(Previews, BrightnessAfterUndoStartsFromTheStateShown) {
    PaintingWindow* w = noisy();
    const QImage first = w->p->image().copy();
    change(*w, QRect(0, 0, 30, 30), RGB(255, 0, 0));
    w->_EditUndo_Action();
    answer<AdjustBrightnessDialog>([&](AdjustBrightnessDialog& d) {
        d.BrightnessSlider->setValue(60);
        EXPECT_EQ(w->p->image(), brighter(first, 60, first.rect()));
        d.BrightnessSlider->setValue(50);
        // Slider 50 gives level 0, so the preview must be exactly the first state.
        EXPECT_EQ(w->p->image(), first); // not the undone change
        d.BrightnessSlider->setValue(20);
        d.OKButton->push();
    });
    w->_ImageBrightness_Action();
    // The new state takes the place of the undone one, which is why there are 2 states rather than
    // 3.
    EXPECT_EQ(states(*w), 2); // the undone state gave way
    EXPECT_EQ(newestState(*w), brighter(first, 20, first.rect()));
}

// The endings are 0 for Cancel, 1 for OK and 2 for the close box. Only OK leaves the blend shown.
// Even then no state is added yet: the window only marks that one is due.
TEST_F(Previews, FadeBlendsTheStateShownWithTheOneBefore) {
    for (const int ending : {0, 1, 2}) { // Cancel, OK, the close box
        PaintingWindow* w = noisy();
        const QImage older = w->p->image().copy();
        change(*w, QRect(10, 10, 30, 20), RGB(0, 0, 0));
        const QImage newer = w->p->image().copy();
        w->changesHaveBeenMadeSinceFileWasLastSaved = false;
        answer<FadeDialog>([&](FadeDialog& d) {
            EXPECT_EQ(w->p->image(), newer); // the stored opacity is 100: nothing drawn yet
            // Setting 37 twice checks that repeating a slider value redraws the same blend rather
            // than compounding it.
            for (const int opacity : {0, 100, 50, 37, 37, 80}) {
                d.OpacitySlider->setValue(opacity);
                EXPECT_EQ(w->p->image(), faded(older, newer, opacity)) << opacity;
            }
            if (ending == 2)
                d.close();
            else
                (ending == 1 ? d.OKButton : d.CancelButton)->push();
        });
        w->_EditFade_Action();
        const bool ok = ending == 1;
        EXPECT_EQ(w->p->image(), ok ? faded(older, newer, 80) : newer) << ending;
        EXPECT_EQ(states(*w), 2);
        EXPECT_EQ(w->needToAppendCurrentStateToHistoryAfterFade, ok);
        EXPECT_EQ(w->changesHaveBeenMadeSinceFileWasLastSaved, ok);
        EXPECT_EQ(PreferencesModule::pFadeOpacity, 80); // kept after Cancel too
        PreferencesModule::pFadeOpacity = 100;
        discard(w);
    }
}

TEST_F(Previews, FadeOpensWithTheStoredOpacityAlreadyPreviewed) {
    PaintingWindow* w = noisy();
    const QImage older = w->p->image().copy();
    change(*w, QRect(0, 0, 60, 40), RGB(255, 255, 0));
    // The stored opacity must appear in the field and be previewed before the slider is touched.
    PreferencesModule::pFadeOpacity = 40;
    answer<FadeDialog>([&](FadeDialog& d) {
        EXPECT_EQ(d.OpacityEditField->text(), "40");
        EXPECT_EQ(w->p->image(), faded(older, newestState(*w), 40));
        d.OKButton->push();
    });
    w->_EditFade_Action();
    // A second fade while the first awaits its state starts from the same two states, and its
    // Cancel leaves the first fade shown.
    const QImage firstFade = w->p->image().copy();
    // The first fade's state has not been appended, so the newest state is still the unfaded
    // change, and opacity 0 shows the older picture.
    answer<FadeDialog>([&](FadeDialog& d) {
        d.OpacitySlider->setValue(0);
        EXPECT_EQ(w->p->image(), older);
        d.CancelButton->push();
    });
    w->_EditFade_Action();
    EXPECT_EQ(w->p->image(), firstFade);
    EXPECT_TRUE(w->needToAppendCurrentStateToHistoryAfterFade);
}

// After Undo, Fade blends the shown state with the one before it. On the first state there is
// nothing before it, so no dialog opens and the picture stays as it is.
TEST_F(Previews, FadeAfterUndoFadesTheChangeShownAndNeedsAStateBeforeIt) {
    PaintingWindow* w = noisy();
    const QImage first = w->p->image().copy();
    change(*w, QRect(0, 0, 20, 20), RGB(255, 0, 0));
    const QImage second = w->p->image().copy();
    change(*w, QRect(30, 10, 20, 20), RGB(0, 0, 255));
    w->_EditUndo_Action(); // shows the second state
    answer<FadeDialog>([&](FadeDialog& d) {
        d.OpacitySlider->setValue(0);
        EXPECT_EQ(w->p->image(), first);
        d.OpacitySlider->setValue(100);
        EXPECT_EQ(w->p->image(), second); // not the undone third state
        d.OpacitySlider->setValue(30);
        d.CancelButton->push();
    });
    w->_EditFade_Action();
    EXPECT_EQ(w->p->image(), second);
    // Exactly one dialog opened, so the later Fade on the first state must not raise the count.
    EXPECT_EQ(seams.modalShowings, 1);

    w->_EditUndo_Action(); // the first state: there is no change before it to fade
    w->_EditFade_Action();
    EXPECT_EQ(seams.modalShowings, 1);
    EXPECT_EQ(w->p->image(), first);
}

// With a float, the preview blends the picture as seen with the float against the bare picture
// under it. Cancel restores the same float object and leaves the underlying picture untouched.
TEST_F(Previews, FadeWithAFloatingSelectionShowsTheBlendInTheFloatAndCancelPutsTheFloatBack) {
    PaintingWindow* w = noisy();
    const QImage under = w->p->image().copy();
    floatPicture(*w, noise(12, 9, 77), QPoint(30, 20));
    const QImage seen = shown(*w);
    const PicturePtr floatBefore = w->selectionPicture;
    answer<FadeDialog>([&](FadeDialog& d) {
        d.OpacitySlider->setValue(25);
        EXPECT_EQ(shown(*w), faded(under, seen, 25));
        d.CancelButton->push();
    });
    w->_EditFade_Action();
    EXPECT_EQ(w->selectionPicture, floatBefore);
    EXPECT_EQ(w->p->image(), under);
    EXPECT_EQ(shown(*w), seen);
}

} // namespace
} // namespace commandstest
