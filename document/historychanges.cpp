// Keeping track of where the document picture was written since the state it matched.
#include "document/historychanges.h"

HistoryChanges::Area::Area(HistoryChanges& changes, QRect rect)
    : changes_(changes), before_(changes.suspect_) {
    ++changes_.openAreas_;
    changes_.suspect_ |= rect;
}

void HistoryChanges::Area::narrowTo(QRect rect) {
    changes_.suspect_ = before_ | rect;
}

HistoryChanges::Area::~Area() {
    --changes_.openAreas_;
}

void HistoryChanges::watch(const platform::PicturePtr& picture, std::shared_ptr<const TileGrid> base,
                           QRect differs, platform::PicturePtr share) {
    watched_ = picture;
    base_ = std::move(base);
    suspect_ = differs;
    anywhere_ = false;
    share_ = std::move(share);
    // The picture may outlive this window (a save or a preview can hold it): the observer checks.
    picture->setWriteObserver([changes = weak_from_this(), id = picture.get()] {
        if (const std::shared_ptr<HistoryChanges> c = changes.lock())
            c->noteWrite(id);
    });
}

void HistoryChanges::noteWrite(const platform::Picture* picture) {
    if (!watching(picture))
        return;
    share_.reset();
    if (openAreas_ == 0)
        anywhere_ = true;
}

const TileGrid* HistoryChanges::base(const platform::Picture& picture) const {
    return watching(&picture) ? base_.get() : nullptr;
}

QRect HistoryChanges::suspectArea(const platform::Picture& picture) const {
    const QRect whole(0, 0, picture.width(), picture.height());
    if (!watching(&picture) || anywhere_)
        return whole;
    return suspect_ & whole;
}

bool HistoryChanges::watching(const platform::Picture* picture) const {
    return picture && watched_.lock().get() == picture;
}
