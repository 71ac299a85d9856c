// Surface extraction in two passes: occupied voxels with their vertex
// counts, then the triangles of each at its offset in the output.
#include "fusion_volume_math.h"

#define MC_GROUP 256

__kernel __attribute__((reqd_work_group_size(32, 8, 1))) void
getOccupiedVoxelsKernel(__global const short2* volume, int volumeStride, int volumeX, int volumeY, int volumeZ,
                        __global int* voxels_indices, __global int* vertices_number, int max_size,
                        __global const int* numVertsBuffer, __global int* global_count, __global int* blocks_done,
                        __global int* output_count)
{
    __local int flags[MC_GROUP];
    __local int scan[MC_GROUP];
    __local int groupTotal, groupBase;

    const int x = get_group_id(0) * 32 + get_local_id(0), y = get_group_id(1) * 8 + get_local_id(1);
    const int tid = get_local_id(1) * 32 + get_local_id(0);
    __global const short* voxels = (__global const short*)volume;

    for (int z = 0; z + 1 < volumeZ; ++z) {
        const int numVerts = fk_voxel_vertex_count(voxels, volumeStride, volumeX, volumeY, volumeZ, numVertsBuffer, x, y, z);
        flags[tid] = numVerts > 0;
        barrier(CLK_LOCAL_MEM_FENCE);
        if (tid == 0) {
            int sum = 0;
            for (int i = 0; i < MC_GROUP; ++i) {
                scan[i] = sum;
                sum += flags[i];
            }
            groupTotal = sum;
            groupBase = sum ? atomic_add(global_count, sum) : 0;
        }
        barrier(CLK_LOCAL_MEM_FENCE);
        // Read before any item can pass the next slice's first barrier.
        const int total = groupTotal, base = groupBase;
        if (total == 0)
            continue;
        const int slot = base + scan[tid];
        if (numVerts > 0 && slot < max_size) {
            voxels_indices[slot] = (z * volumeY + y) * volumeX + x;
            vertices_number[slot] = numVerts;
        }
        if (base + total >= max_size)
            break;
    }

    // The last group to finish publishes the count and re-arms the counters.
    if (tid == 0) {
        const int groups = get_num_groups(0) * get_num_groups(1);
        if (atomic_inc(blocks_done) == groups - 1) {
            const int count = atomic_add(global_count, 0);
            *output_count = min(max_size, count);
            atomic_xchg(blocks_done, 0);
            atomic_xchg(global_count, 0);
        }
    }
}

__kernel __attribute__((reqd_work_group_size(128, 1, 1))) void
generateTriangles(__global const short2* volume, int volumeStride, int volumeX, int volumeY, int volumeZ,
                  __global const int* occupied_voxels, __global const int* vertex_offsets, int voxels_count,
                  float3 cell_size, __global const int* numVertBuf, __global const int* triBuf,
                  __global float4* output, int capacity)
{
    const int idx = (get_group_id(1) * 65536 + get_group_id(0)) * 128 + get_local_id(0);
    if (idx >= voxels_count)
        return;
    fk_generate_voxel_triangles((__global const short*)volume, volumeStride, volumeX, volumeY, occupied_voxels[idx],
                                vertex_offsets[idx], fk_vec(cell_size.x, cell_size.y, cell_size.z), numVertBuf, triBuf,
                                (__global float*)output, capacity);
}
