#pragma once

#include "platform/ui/core/layout_item.h"

namespace ui {

// A band along the top or bottom of a view that constraints can refer to: the top guide ends at the
// bottom of the bars over the view, the bottom guide begins at the top of the bars under it.
class LayoutGuide : public LayoutItem {
public:
    enum class Edge { Top, Bottom };

    LayoutGuide(View* owningView, Edge edge)
        : _owningView(owningView)
        , _edge(edge) {}

    [[nodiscard]] View* layoutParent() const override { return _owningView; }
    [[nodiscard]] Edge edge() const { return _edge; }
    [[nodiscard]] double length() const { return _length; }
    void setLength(double length);

private:
    View* _owningView;
    Edge _edge;
    double _length = 0;
};

} // namespace ui
