#include "ui/ResponseRaycast.h"

namespace ui {

ResponseRaycast::ResponseRaycast() { useLegacyMeshGeneration = false; }

void ResponseRaycast::OnPopulateMesh(engine::VertexHelper& vh) { vh.Clear(); }

}  // namespace ui
