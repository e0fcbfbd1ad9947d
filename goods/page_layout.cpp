/*
 * Implements the goods pages' shared layout helpers with ui::makeConstraints, plus a table hookup
 * that reports its content height back through a pointer.
 */
#include "goods/page_layout.h"

#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/lists/scroll_view.h"
#include "platform/ui/lists/table_view.h"

void pinContentViewInScrollView(ui::View* contentView, ui::ScrollView* scrollView) {
    ui::makeConstraints(contentView, [scrollView](ui::ConstraintMaker& make) {
        make.edges.equalTo(scrollView);
        // The width is the screen's width at the moment the constraint is made. With the edges
        // pinned to the scroll view, the content is never wider than that, so nothing scrolls
        // sideways.
        make.width.equalTo(ui::Screen::mainScreen().bounds().width());
    });
}

void pinAtTopOfContent(ui::View* view, ui::View* contentView, double height) {
    ui::makeConstraints(view, [contentView, height](ui::ConstraintMaker& make) {
        make.top.equalTo(contentView);
        make.leading.equalTo(contentView);
        make.trailing.equalTo(contentView);
        make.height.equalTo(height);
    });
}

void addTableSizedToItsRows(ui::View* block, ui::TableView* table, ui::TableViewDataSource* dataSource,
                            ui::TableViewDelegate* delegate, double* height) {
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    table->setTranslatesAutoresizingMaskIntoConstraints(false);
    block->addSubview(table);
    // The block is the connection's context, so the connection ends when the block is destroyed.
    // *height must stay valid for as long as the block lives.
    QObject::connect(table, &ui::ScrollView::contentSizeChanged, block, [block, height](const QSizeF& size) {
        *height = size.height();
        block->invalidateIntrinsicContentSize();
    });
}
