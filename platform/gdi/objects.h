// Internal access to the objects a DC has selected, with the stock defaults behind them.
#pragma once

#include "platform/gdi/gdi_objects.h"

namespace w16::detail {

// The stock object's handle (created on first use), 0 for an unknown index.
HGDIOBJ stock_object(int index);

// The DC's pen, brush and font; never null (a DC always holds valid selections).
const Pen& selected_pen(const DeviceContext& dc);
const Brush& selected_brush(const DeviceContext& dc);
Font& selected_font(const DeviceContext& dc);

}  // namespace w16::detail
