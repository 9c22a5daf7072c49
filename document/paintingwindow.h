#pragma once

#include "document/historystate.h"
#include "platform/color.h"
#include "platform/folderitem.h"
#include "platform/picture.h"
#include "platform/window.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform {
class Canvas;
class CheckBox;
class ContextualMenu;
class Graphics;
class Line;
struct PartIndex;
class ScrollBar;
class StaticText;
class Timer;
} // namespace platform

// The document window: one per open picture, holding the whole state of its document. Its
// properties are public and shared by the subsystems; its member functions are defined by
// subsystem: document/ (layout, lifecycle, view, scrolling, zoom, menus, history), tools/ (canvas
// gestures, selection, clipboard, fill, palette, thickness, keys), files/ (save, print, export) and
// commands/ (image commands). Writing a property has no side effect: nothing is redrawn until the
// writer calls the operation that does it.
class PaintingWindow : public platform::Window {
    Q_OBJECT
public:
    using Color = platform::Color;
    using PicturePtr = platform::PicturePtr;

    // Window geometry of the layout.
    static constexpr int kDesignWidth = 719;
    static constexpr int kDesignHeight = 471;

    // ---- Document and file state ---------------------------------------------------------------
    PicturePtr p; // 32-bit document picture; assigned only by setPTo
    bool changesHaveBeenMadeSinceFileWasLastSaved = false;
    platform::FolderItem associatedFile; // null for a new document
    bool isNoLongerABlankNewDocument = false;

    // ---- View state -----------------------------------------------------------------------------
    double currentZoom = 0.0; // one of 0.25, 0.5, 1, 2, 4, 8, 16 once open
    int distanceScrolledX = 0;
    int distanceScrolledY = 0;
    int canvasXStart = 0;
    int canvasYStart = 0;
    int WindowWidthMinusCanvasWidth = 0;
    int windowHeightMinusCanvasHeight = 0;

    // ---- Tool state -----------------------------------------------------------------------------
    QString selectedTool;
    QString currentTool;
    PicturePtr previewPicture;
    bool lineIsBeingDrawn = false;
    bool marqueeIsBeingDrawn = false;
    bool primitiveIsBeingDrawn = false;
    int lastPencilMarkDrawnAtX = 0;
    int lastPencilMarkDrawnAtY = 0;
    bool pencilMarkHasBeenDrawnSinceLastMouseDown = false;
    bool lockPencilDrawingDirection = false;
    QString pencilDrawingDirection; // "vertical" or "horizontal"
    Color floodFillColor;
    bool moveFloatToolWasUsedWithoutASelection = false;
    bool selHasBeenClearedSinceMoveFloatToolWasChosen = false;

    // ---- Selection ------------------------------------------------------------------------------
    bool selectionExists = false;
    int selectionLeft = 0;
    int selectionTop = 0;
    int selectionWidth = 0;
    int selectionHeight = 0;
    int selectionRight = 0;
    int selectionBottom = 0;
    PicturePtr selectionPicture;
    bool moveFloatToolWasUsedWithMostRecentSelection = false;
    bool userClickedInExistingMarquee = false;
    int selectionLeftWhenMouseWasPressedDown = 0;
    int selectionTopWhenMouseWasPressedDown = 0;
    int selectionRightWhenMouseWasPressedDown = 0;
    int selectionBottomWhenMouseWasPressedDown = 0;
    bool marqueeIsBeingMoved = false;
    bool marchingAntsShouldBeHidden = false;

    // ---- Pointer and click state ----------------------------------------------------------------
    int cursorPositionX = 0;
    int cursorPositionY = 0;
    int cursorPositionAdjustedForScrollingX = 0;
    int cursorPositionAdjustedForScrollingY = 0;
    bool cursorIsWithinCanvas = false;
    double lastClickPositionX = 0.0;
    double lastClickPositionY = 0.0;
    int lastClickPositionXAdjustedForScrolling = 0;
    int lastClickPositionYAdjustedForScrolling = 0;
    int distanceScrolledXWhenLastClicked = 0;
    int distanceScrolledYWhenLastClicked = 0;
    bool mouseMovedWhileDragging = false;
    int ticksAsOfLastZoomToolCanvasMouseClick = 0;
    int mouseXAsOfLastZoomToolCanvasClick = 0;
    int mouseYAsOfLastZoomToolCanvasClick = 0;
    double ticksAsOfLastPaletteCanvasMouseClick = 0.0;
    int mouseXAsOfLastPaletteCanvasClick = 0;
    int mouseYAsOfLastPaletteCanvasClick = 0;

    // ---- Marching-ants animation ----------------------------------------------------------------
    int ticksWhenAntPositionWasUpdated = 0;
    int currentMarchingAntsAnimationFrame = 0;
    int MarqueeScreenLeft = 0;
    int MarqueeScreenTop = 0;
    int MarqueeScreenWidth = 0;
    int MarqueeScreenHeight = 0;
    int MarqueeScreenBottom = 0;
    int MarqueeScreenRight = 0;

    // ---- History --------------------------------------------------------------------------------
    // Element 0 always stays empty; states are at 1 up to the last index, oldest first.
    std::vector<std::unique_ptr<HistoryState>> history;
    int currentUndoState = 0;
    bool needToAppendCurrentStateToHistoryAfterFade = false;
    // Where the document picture was drawn into since it matched a state (shared with the
    // picture's write observer, which must not outlive it).
    std::shared_ptr<HistoryChanges> historyChanges = std::make_shared<HistoryChanges>();

    // ---- Colours and pen ------------------------------------------------------------------------
    Color currentForegroundColor;
    Color currentBackgroundColor;
    int currentToolThickness = 0;
    int locationOfSelectedColorOnPaletteX = 0;
    int locationOfSelectedColorOnPaletteY = 0;

    // ---- Controls (owned by the window; created from the layout table) --------------------------
    platform::Canvas* Canvas1 = nullptr;
    platform::ContextualMenu* ZoomContextualMenu = nullptr;
    platform::ContextualMenu* ToolThicknessContextualMenu = nullptr;
    platform::Timer* TempToolSenserTimer = nullptr;
    platform::Timer* MarqueeTimer = nullptr;
    platform::Line* Line1 = nullptr;
    platform::Canvas* PencilToolCanvas = nullptr;
    platform::Canvas* HandToolCanvas = nullptr;
    platform::Canvas* LineToolCanvas = nullptr;
    platform::Canvas* RectangleToolCanvas = nullptr;
    platform::Canvas* PaintBucketToolCanvas = nullptr;
    platform::ScrollBar* ScrollBarY = nullptr;
    platform::ScrollBar* ScrollBarX = nullptr;
    platform::Canvas* ZoomToolCanvas = nullptr;
    platform::StaticText* ZoomText = nullptr;
    platform::Canvas* MarqueeToolCanvas = nullptr;
    platform::Canvas* EyedropperToolCanvas = nullptr;
    platform::Canvas* MoveFloatToolCanvas = nullptr;
    platform::Line* Line2 = nullptr;
    platform::Canvas* ColorsPaletteCanvas = nullptr;
    platform::Line* LowerLeftLine = nullptr;
    platform::StaticText* ThicknessLabelText = nullptr;
    platform::Canvas* ThicknessNumberCanvas = nullptr;
    platform::StaticText* ThicknessText = nullptr;
    platform::Canvas* ThicknessArrows = nullptr;
    platform::Canvas* OvalToolCanvas = nullptr;
    platform::CheckBox* FilledCheckbox = nullptr;
    platform::Line* Line3 = nullptr;
    platform::Line* Line4 = nullptr;
    platform::Line* Line5 = nullptr;
    platform::CheckBox* AntialaisedCheckBox = nullptr;
    platform::Line* Line6 = nullptr;
    platform::StaticText* InfoText = nullptr;

    // =============================================================================================
    // document/: layout, lifecycle, view, scrolling and sizing, zoom, menus, history
    // =============================================================================================
    void updateCanvas();                                    // the whole view
    void updateCanvas(int x, int y, int width, int height); // a rectangle of the picture
    void updateScrollBars();
    void setPTo(PicturePtr picture); // nullptr: a blank picture of the new-picture size
    void appendCurrentStateToHistory();
    void flattenPicture(bool force);
    void showEntireCanvasIfPossible();
    void setCurrentZoomTo(double zoom);
    void attemptToZoomIn();
    void attemptToZoomOut();
    void recalculateWindowMaxWidthAndHeight();
    void updateFrameAroundEmptyPortionOfCanvas();
    void updateInfoText();
    // Sets changesHaveBeenMadeSinceFileWasLastSaved; a changed document is no longer a blank new
    // one, so a file handed over by the system never replaces it.
    void markDocumentChanged();

    // Canvas view events.
    void Canvas1_Paint(platform::Graphics& g);
    void Canvas1_MouseMove(int x, int y);
    void Canvas1_MouseExit();
    void Canvas1_MouseEnter();
    // Scrolling and zoom controls.
    void ScrollBarY_ValueChanged();
    void ScrollBarX_ValueChanged();
    void ZoomContextualMenu_Open();
    void ZoomContextualMenu_Action(const QString& row);

    // Menu actions of the document window.
    bool _EditUndo_Action();
    bool _EditRedo_Action();
    bool _EditZoomIn_Action();
    bool _EditZoomOut_Action();
    bool _WindowZoom_Action();
    bool _WindowMinimize_Action();

    // =============================================================================================
    // tools/: canvas gestures, selection, clipboard, flood fill, palette, thickness, keys
    // =============================================================================================
    void setSelectedToolTo(const QString& toolName);
    void updatePreviewPicture();
    void determineCursorPositionAdjustedForScrolling(int x, int y);
    void determineLastClickPosition(int x, int y);
    void updateMarqueeOnCanvas();
    void spillPaint();
    void floodFill();
    bool isCursorInsideSelectedArea();
    void setCurrentForegroundColorTo(Color color);
    void setCurrentBackgroundColorTo(Color color);
    void switchForegroundAndBackgroundColors();
    void resetColorsToBlackAndWhite();
    bool performEditCopyAction();
    void clearSelectedPortionOfPicture();
    void performDeselectAction();
    void updateSelectionPicture();
    void performSelectAllAction(bool showMarchingAnts);
    void refreshColorPaletteCanvas();
    void setCurrentToolThicknessTo(int thickness);
    void setThicknessControlsEnabled(bool enabled);
    // The window's keys: tool letters, arrows, Delete and the rest; true when handled.
    bool handleKeyDown(const QString& key);

    // Canvas gestures.
    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseDrag(int x, int y);
    void Canvas1_MouseUp(int x, int y);
    void TempToolSenserTimer_Action();
    void MarqueeTimer_Action();
    // Holds the marching ants while there is no selection. Called whenever that changes.
    void restIdleTimers(); // document/
    // Senses the keys and the pointer at once rather than at the next input event: the window or
    // the application gained or lost the activation, and with it maybe the keys held.
    void senseTemporaryToolNow(); // document/
    // Tool palette.
    bool PencilToolCanvas_MouseDown(int x, int y);
    bool HandToolCanvas_MouseDown(int x, int y);
    bool LineToolCanvas_MouseDown(int x, int y);
    bool RectangleToolCanvas_MouseDown(int x, int y);
    bool PaintBucketToolCanvas_MouseDown(int x, int y);
    bool ZoomToolCanvas_MouseDown(int x, int y);
    bool MarqueeToolCanvas_MouseDown(int x, int y);
    bool EyedropperToolCanvas_MouseDown(int x, int y);
    bool MoveFloatToolCanvas_MouseDown(int x, int y);
    bool OvalToolCanvas_MouseDown(int x, int y);
    void FilledCheckbox_Action();
    // Colour palette.
    void ColorsPaletteCanvas_MouseDrag(int x, int y);
    bool ColorsPaletteCanvas_MouseDown(int x, int y);
    void ColorsPaletteCanvas_Paint(platform::Graphics& g);
    // Space or Return on a swatch, a box or a cell (Alt held: the cell's colour as background).
    void ColorsPaletteCanvas_Activate(const platform::PartIndex& part, bool alternate);
    // Thickness.
    bool ThicknessNumberCanvas_MouseDown(int x, int y);
    void ThicknessNumberCanvas_Paint(platform::Graphics& g);
    // Space or Return on the number: its menu, under it.
    void ThicknessNumberCanvas_Activate();
    void ThicknessArrows_MouseUp(int x, int y);
    void ThicknessArrows_Open();
    void ThicknessArrows_MouseDrag(int x, int y);
    bool ThicknessArrows_MouseDown(int x, int y);
    void ToolThicknessContextualMenu_Open();
    void ToolThicknessContextualMenu_Action(const QString& row);

    // Edit menu actions.
    bool _EditDeselect_Action();
    bool _EditCopy_Action();
    bool _EditCut_Action();
    bool _EditClear_Action();
    bool _EditSelectAll_Action();
    bool _EditPaste_Action();

    // =============================================================================================
    // files/: save, save as, revert, page setup, print, export
    // =============================================================================================
    // Returns whether the document counts as saved.
    bool performFileSaveOperation(bool saveAs);
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _FileRevert_Action();
    bool _FilePageSetup_Action();
    bool _FilePrint_Action();
    bool _FileExport_Action();

    // =============================================================================================
    // commands/: image commands
    // =============================================================================================
    bool _ImageBrightness_Action();
    bool _EditFade_Action();
    bool _ImageImageSize_Action();
    bool _ImageCanvasSize_Action();
    bool _ImageCrop_Action();
    bool _ImageFlipCanvasHorizontal_Action();
    bool _ImageFlipCanvasVertical_Action();
    bool _EditTransformFlipHorizontal_Action();
    bool _EditTransformFlipVertical_Action();
    bool _ImageRotate180_Action();
    bool _ImageRotate90CW_Action();
    bool _ImageRotate90CCW_Action();
    bool _ImageRotateArbitrary_Action();

    // While the brightness or fade dialog previews on this window: what was shown when the command
    // started, so that Cancel can put it back, and what the preview blends from.
    struct ImageCommandPreview;
    std::shared_ptr<ImageCommandPreview> imageCommandPreview;

protected:
    PaintingWindow();
    friend class platform::Window; // create<PaintingWindow>() constructs it

    // Layout and binding (document/).
    void layout() override;
    void bindEvents() override;
    void addMenuHandlers() override;

    // Window events.
    void eventOpen() override;                        // document/
    bool eventCancelClose(bool appQuitting) override; // document/
    void eventClose() override;                       // document/
    void eventActivate() override;                    // document/
    void eventDeactivate() override;                  // document/
    void eventResized() override;                     // document/
    void eventMoved() override;                       // document/
    void eventRestore() override;                     // document/
    bool eventMouseDown(int x, int y) override;       // document/ (zoom menu corner)
    void eventEnableMenuItems() override;             // document/
    bool eventKeyDown(const QString& key) override;   // document/ (into tools/)
};
