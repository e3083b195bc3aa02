// Base of the plain records that components hold as designer-set fields (a level's data).
#pragma once

namespace kb {

struct Record {};

}  // namespace kb
