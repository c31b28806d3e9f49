#include "definitions/operators.h"

#include "app/text.h"

namespace varnel {

bool COperatorStringToBool::Evaluate() { return ReadInteger(source->Evaluate()) != 0; }

}  // namespace varnel
