#pragma once
// Scene data of the instancing components: InstanceGroup, InstanceGroupManager,
// GrassGroupManager and GrassInteractive (every one also takes "enabled").
//
// Values:
// - a matrix is 16 numbers, row by row (the translation is the 4th, 8th and 12th);
// - a 4D vector is [x, y, z, w];
// - a mesh is {"vertices": [x, y, z, ...], "triangles": [i, j, k, ...]} or null;
// - a material is the asset name of a material among the open bundles, or an object
//   {"name": text, "shader": shader name, "keywords": [names]} that makes one for the
//   scene (the shader found by name among the loaded shaders and the open bundles; the
//   material still names it when none is found), or null.
//
// InstanceGroup: instanceCount, mesh, mat44 [matrix, ...], lightmapST [vector, ...],
// overrideCullMode, realMaterial, originalMaterial, lightmapIndex, packedSpheres
// [vector, ...] or null.
// GrassGroupManager: grassMesh, grassMaterial, grassGroupInfos [{"grassCount": n,
// "mat44": [matrix, ...], "packedInfo": [vector, ...]}, ...], packedSpheres [vector, ...];
// castShadows, receiveShadows and DebugMode are read and not used.

namespace world {

// Registers the four components with the component registry.
void RegisterInstancingSceneData();

}  // namespace world
