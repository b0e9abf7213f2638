#include "rotaxis/equal_scale.h"

#include <string>

#include "rotaxis/floating_point.h"
#include "rotaxis/number_text.h"

namespace rotaxis {

double EqualScaleY2(double X1, double X2, double Y1, int32_t W, int32_t H) {
    const Extended t = H * (Extended{X2} - X1);
    return Explaining([&] { return StoreDouble(Quotient(t, W) + Y1); },
                      [W] {
                          const std::string formula = "Y2 is Y1 + (X2 - X1) * H / W for the view window's W x H pixels";
                          if (W == 0) return "Y2 cannot be computed: " + formula + ", and the view window has no width.";
                          return formula + ", and it leaves the range of a double: the visible window is too wide.";
                      });
}

}  // namespace rotaxis
