/*
 * Out-of-line evaluation for the text-to-truth node: any nonzero reading is true.
 */
#include "definitions/operators.h"

#include "base/text.h"

namespace varnel {

bool COperatorStringToBool::Evaluate() { return ReadInteger(source->Evaluate()) != 0; }

}  // namespace varnel
