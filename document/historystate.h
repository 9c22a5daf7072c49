#pragma once

#include "document/historychanges.h"
#include "document/tilegrid.h"
#include "platform/picture.h"

#include <QPointer>

#include <cstddef>
#include <memory>
#include <vector>

class PaintingWindow;

// The picture of one undo step. Its pixels live in a grid of tiles shared with the other steps;
// reading it as a picture puts one together (or hands out the document's own pixels while the
// document has not been drawn into since). Reads through * and -> keep the picture they made for
// the life of the step; picture() makes a new one each time.
class StatePicture {
public:
    StatePicture() = default;
    StatePicture(std::shared_ptr<const TileGrid> grid, const platform::PicturePtr& share);

    explicit operator bool() const { return grid_ != nullptr; }
    int width() const { return grid_ ? grid_->width() : 0; }
    int height() const { return grid_ ? grid_->height() : 0; }
    const std::shared_ptr<const TileGrid>& grid() const { return grid_; }

    // The picture, with aliased drawing. nullptr when there is none or no memory for it.
    platform::PicturePtr picture() const;
    operator platform::PicturePtr() const { return picture(); }

    platform::Picture& operator*() const;
    platform::Picture* operator->() const { return &**this; }
    platform::Picture* get() const { return grid_ ? &**this : nullptr; }
    friend bool operator==(const StatePicture& state, const platform::PicturePtr& picture) {
        return picture && state.kept_ == picture;
    }

private:
    std::shared_ptr<const TileGrid> grid_;
    std::weak_ptr<platform::Picture> share_;
    mutable platform::PicturePtr kept_;
};

// One undo step: the document picture (with a held selection picture drawn in at its place) and
// the selection flag and rectangle. Once made it never changes.
class HistoryState {
public:
    explicit HistoryState(PaintingWindow& window);

    // Puts the state back into its window.
    void restore();

    StatePicture statePicture;
    int selectionLeft = 0;
    int selectionTop = 0;
    int selectionWidth = 0;
    int selectionHeight = 0;
    int selectionBottom = 0;
    int selectionRight = 0;
    bool selectionExists = false;
    QPointer<PaintingWindow> ParentWindow; // refers back without owning

private:
    friend class PaintingWindow;
    // Handed to the window's change tracking once the state is in the history.
    platform::PicturePtr share_;
    QRect floatArea_;
};

// The bytes of pixels a history holds, each tile shared between states counted once.
std::size_t historyBytes(const std::vector<std::unique_ptr<HistoryState>>& history);
