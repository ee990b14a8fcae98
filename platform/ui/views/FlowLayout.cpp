#include "ui/views/FlowLayout.hpp"

#include <algorithm>
#include <cmath>

namespace kartova::ui {

namespace {
constexpr Float kFitSlack = 1e-9;
}

Float CollectionViewFlowLayout::crossLength() const {
    const auto* host = hostView();
    if (!host) return 0;
    const EdgeInsets in = host->adjustedContentInset();
    const Size b = host->bounds().size;
    return direction_ == ScrollDirection::vertical ? std::max<Float>(0, b.width - in.left - in.right)
                                                   : std::max<Float>(0, b.height - in.top - in.bottom);
}

Float CollectionViewFlowLayout::crossStart(const Section& s) const {
    return direction_ == ScrollDirection::vertical ? s.inset.left : s.inset.top;
}

Float CollectionViewFlowLayout::crossEnd(const Section& s) const {
    return crossLength() - (direction_ == ScrollDirection::vertical ? s.inset.right : s.inset.bottom);
}

Rect CollectionViewFlowLayout::makeRect(Float cross, Float main, Float crossLen, Float mainLen) const {
    return direction_ == ScrollDirection::vertical ? Rect{cross, main, crossLen, mainLen}
                                                   : Rect{main, cross, mainLen, crossLen};
}

void CollectionViewFlowLayout::prepare() {
    sections_.clear();
    contentSize_ = {};
    auto* host = hostView();
    if (!host) return;
    preparedSize_ = host->bounds().size;
    mirrored_ = direction_ == ScrollDirection::vertical && !flipsHorizontallyInOppositeLayoutDirection() &&
                host->effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
    CollectionView* cv = collectionView();
    auto* del = cv ? dynamic_cast<CollectionViewDelegateFlowLayout*>(cv->delegate()) : nullptr;
    const bool vertical = direction_ == ScrollDirection::vertical;

    const long count = host->numberOfSections();
    sections_.reserve(static_cast<std::size_t>(count));
    Float main = 0;
    for (long s = 0; s < count; ++s) {
        Section sec;
        sec.count = host->numberOfItemsInSection(s);
        sec.inset = sectionInset_;
        sec.lineSpacing = lineSpacing_;
        sec.interitemSpacing = interitemSpacing_;
        Size header = headerSize_, footer = footerSize_;
        std::optional<Size> first;
        if (del) {
            sec.inset = del->insetForSectionAt(*cv, *this, s).value_or(sectionInset_);
            sec.lineSpacing = del->minimumLineSpacingForSectionAt(*cv, *this, s).value_or(lineSpacing_);
            sec.interitemSpacing = del->minimumInteritemSpacingForSectionAt(*cv, *this, s).value_or(interitemSpacing_);
            header = del->referenceSizeForHeaderInSection(*cv, *this, s).value_or(headerSize_);
            footer = del->referenceSizeForFooterInSection(*cv, *this, s).value_or(footerSize_);
            if (sec.count > 0) first = del->sizeForItemAt(*cv, *this, IndexPath{0, s});
        }
        sec.headerLength = std::max<Float>(0, mainOf(header));
        sec.footerLength = std::max<Float>(0, mainOf(footer));
        sec.start = main;
        main += sec.headerLength;
        if (sec.count > 0) {
            main += vertical ? sec.inset.top : sec.inset.left;
            sec.itemsStart = main;
            if (!first) {
                sec.uniform = true;
                sec.itemSize = itemSize_;
                const Float avail = crossEnd(sec) - crossStart(sec);
                const Float stride = crossOf(itemSize_) + sec.interitemSpacing;
                sec.perLine = stride > 0 ? std::max<long>(1, static_cast<long>(std::floor(
                                                              (avail + sec.interitemSpacing + kFitSlack) / stride)))
                                         : sec.count;
                sec.perLine = std::min(sec.perLine, sec.count);
                sec.lineCount = (sec.count + sec.perLine - 1) / sec.perLine;
                main += static_cast<Float>(sec.lineCount) * mainOf(itemSize_) +
                        static_cast<Float>(sec.lineCount - 1) * sec.lineSpacing;
            } else {
                sec.uniform = false;
                std::vector<Size> sizes(static_cast<std::size_t>(sec.count));
                sizes[0] = *first;
                for (long i = 1; i < sec.count; ++i) {
                    sizes[static_cast<std::size_t>(i)] = del->sizeForItemAt(*cv, *this, IndexPath{i, s}).value_or(itemSize_);
                }
                measureLines(sec, sizes);
                sec.lineCount = static_cast<long>(sec.lines.size());
                main = sec.lines.back().main + sec.lines.back().thickness;
            }
            main += vertical ? sec.inset.bottom : sec.inset.right;
        } else {
            sec.itemsStart = main;
        }
        sec.footerStart = main;
        main += sec.footerLength;
        sec.end = main;
        sections_.push_back(std::move(sec));
    }
    contentSize_ = vertical ? Size{crossLength(), main} : Size{main, crossLength()};
}

void CollectionViewFlowLayout::measureLines(Section& s, const std::vector<Size>& sizes) const {
    const Float start = crossStart(s);
    const Float avail = crossEnd(s) - start;
    s.frames.assign(sizes.size(), Rect{});
    Float lineMain = s.itemsStart;
    std::size_t i = 0;
    while (i < sizes.size()) {
        Line line;
        line.first = static_cast<long>(i);
        line.main = lineMain;
        Float used = 0;
        std::size_t j = i;
        for (; j < sizes.size(); ++j) {
            const Float c = crossOf(sizes[j]);
            const Float next = j == i ? c : used + s.interitemSpacing + c;
            if (j > i && next > avail + kFitSlack) break;
            used = next;
            line.thickness = std::max(line.thickness, mainOf(sizes[j]));
        }
        line.count = static_cast<long>(j - i);
        Float sumCross = 0;
        for (std::size_t k = i; k < j; ++k) sumCross += crossOf(sizes[k]);
        const Float gap = line.count > 1 ? (avail - sumCross) / static_cast<Float>(line.count - 1) : 0;
        Float cross = line.count == 1 ? start + (avail - sumCross) / 2 : start;
        for (std::size_t k = i; k < j; ++k) {
            const Float c = crossOf(sizes[k]), m = mainOf(sizes[k]);
            s.frames[k] = makeRect(cross, line.main + (line.thickness - m) / 2, c, m);
            cross += c + gap;
        }
        s.lines.push_back(line);
        lineMain = line.main + line.thickness + s.lineSpacing;
        i = j;
    }
}

Rect CollectionViewFlowLayout::uniformFrame(const Section& s, long item) const {
    const long line = item / s.perLine;
    const long j = item % s.perLine;
    const long k = std::min(s.perLine, s.count - line * s.perLine);
    const Float ic = crossOf(s.itemSize), im = mainOf(s.itemSize);
    const Float start = crossStart(s);
    const Float avail = crossEnd(s) - start;
    Float cross;
    if (k == 1) {
        cross = start + (avail - ic) / 2;
    } else {
        const Float gap = (avail - static_cast<Float>(k) * ic) / static_cast<Float>(k - 1);
        cross = start + static_cast<Float>(j) * (ic + gap);
    }
    const Float main = s.itemsStart + static_cast<Float>(line) * (im + s.lineSpacing);
    return makeRect(cross, main, ic, im);
}

Rect CollectionViewFlowLayout::itemFrame(const Section& s, long item) const {
    Rect f = s.uniform ? uniformFrame(s, item) : s.frames[static_cast<std::size_t>(item)];
    if (mirrored_) f.origin.x = crossLength() - f.origin.x - f.size.width;
    return f;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItem(
    const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= static_cast<long>(sections_.size())) return std::nullopt;
    const Section& s = sections_[static_cast<std::size_t>(ip.section)];
    if (ip.item < 0 || ip.item >= s.count) return std::nullopt;
    return CollectionViewLayoutAttributes::forCell(ip, itemFrame(s, ip.item));
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryView(
    const std::string& kind, const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= static_cast<long>(sections_.size())) return std::nullopt;
    const Section& s = sections_[static_cast<std::size_t>(ip.section)];
    if (kind == kElementKindSectionHeader && s.headerLength > 0) {
        return CollectionViewLayoutAttributes::forSupplementaryView(
            kind, {0, ip.section}, makeRect(0, s.start, crossLength(), s.headerLength));
    }
    if (kind == kElementKindSectionFooter && s.footerLength > 0) {
        return CollectionViewLayoutAttributes::forSupplementaryView(
            kind, {0, ip.section}, makeRect(0, s.footerStart, crossLength(), s.footerLength));
    }
    return std::nullopt;
}

void CollectionViewFlowLayout::appendSection(std::vector<CollectionViewLayoutAttributes>& out, long index,
                                             const Rect& rect) const {
    const Section& s = sections_[static_cast<std::size_t>(index)];
    const bool vertical = direction_ == ScrollDirection::vertical;
    const Float lo = vertical ? rect.minY() : rect.minX();
    const Float hi = vertical ? rect.maxY() : rect.maxX();
    for (const char* kind : {kElementKindSectionHeader, kElementKindSectionFooter}) {
        if (auto a = layoutAttributesForSupplementaryView(kind, {0, index}); a && overlaps(a->frame, rect)) {
            out.push_back(std::move(*a));
        }
    }
    if (s.count == 0) return;
    const auto addLine = [&](long first, long count) {
        for (long i = first; i < first + count; ++i) {
            const Rect f = itemFrame(s, i);
            if (overlaps(f, rect)) out.push_back(CollectionViewLayoutAttributes::forCell({i, index}, f));
        }
    };
    if (s.uniform) {
        const Float im = mainOf(s.itemSize);
        const Float stride = im + s.lineSpacing;
        long firstLine = 0, lastLine = s.lineCount - 1;
        if (stride > 0) {
            firstLine = std::max(0L, static_cast<long>(std::floor((lo - s.itemsStart - im) / stride)));
            lastLine = std::min(lastLine, static_cast<long>(std::floor((hi - s.itemsStart) / stride)));
        }
        for (long line = firstLine; line <= lastLine; ++line) {
            const long first = line * s.perLine;
            addLine(first, std::min(s.perLine, s.count - first));
        }
        return;
    }
    auto it = std::partition_point(s.lines.begin(), s.lines.end(),
                                   [&](const Line& l) { return l.main + l.thickness <= lo; });
    for (; it != s.lines.end() && it->main < hi; ++it) addLine(it->first, it->count);
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElements(
    const Rect& rect) const {
    std::vector<CollectionViewLayoutAttributes> out;
    if (rect.isNull()) return out;
    const bool vertical = direction_ == ScrollDirection::vertical;
    const Float lo = vertical ? rect.minY() : rect.minX();
    const Float hi = vertical ? rect.maxY() : rect.maxX();
    auto it = std::partition_point(sections_.begin(), sections_.end(), [&](const Section& s) { return s.end <= lo; });
    for (; it != sections_.end() && it->start < hi; ++it) {
        appendSection(out, static_cast<long>(it - sections_.begin()), rect);
    }
    return out;
}

bool CollectionViewFlowLayout::shouldInvalidateLayout(const Rect& newBounds) const {
    return newBounds.size != preparedSize_;
}

}  // namespace kartova::ui
