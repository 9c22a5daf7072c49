#pragma once

#include <QString>

// The tools' names as the window stores them in selectedTool and currentTool. Names are compared
// ignoring case everywhere: key commands and the temporary-tool timer pass other spellings.
namespace tools {

inline const QString kPencilTool = QStringLiteral("PencilTool");
inline const QString kHandTool = QStringLiteral("HandTool");
inline const QString kLineTool = QStringLiteral("LineTool");
inline const QString kRectangleTool = QStringLiteral("RectangleTool");
inline const QString kRectangleFilledTool = QStringLiteral("RectangleFilledTool");
inline const QString kOvalTool = QStringLiteral("OvalTool");
inline const QString kOvalFilledTool = QStringLiteral("OvalFilledTool");
inline const QString kPaintBucketTool = QStringLiteral("PaintBucketTool");
inline const QString kZoomTool = QStringLiteral("ZoomTool");
inline const QString kZoomInTool = QStringLiteral("ZoomInTool");
inline const QString kZoomOutTool = QStringLiteral("ZoomOutTool");
inline const QString kMarqueeTool = QStringLiteral("MarqueeTool");
inline const QString kEyedropperTool = QStringLiteral("EyedropperTool");
inline const QString kTemporaryEyedropperTool = QStringLiteral("eyeDropperTool");
inline const QString kMoveFloatTool = QStringLiteral("MoveFloatTool");

inline bool isTool(const QString& name, const QString& tool) {
    return name.compare(tool, Qt::CaseInsensitive) == 0;
}

// The rectangle and oval tools, outline or filled.
inline bool isShapeTool(const QString& name) {
    return isTool(name, kRectangleTool) || isTool(name, kRectangleFilledTool) || isTool(name, kOvalTool) ||
           isTool(name, kOvalFilledTool);
}

// Tools whose press first records a state left pending by a fade.
inline bool isDrawingTool(const QString& name) {
    return isTool(name, kPencilTool) || isTool(name, kPaintBucketTool) || isTool(name, kMoveFloatTool) ||
           isTool(name, kLineTool) || isShapeTool(name);
}

} // namespace tools
