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

/* Extraction over blocks: the first pass marks each MC_BLOCK^3 block of
 * cubes whose corners hold both an observed negative and an observed
 * non-negative distance (only those can hold a surface); the second lists
 * the occupied voxels of the marked blocks. One 16 x 16 work-group per
 * block; blocks[] packs (bx, by, bz) ten bits each. */
#define MC_BLOCK 16

__kernel __attribute__((reqd_work_group_size(MC_BLOCK, MC_BLOCK, 1))) void
markSurfaceBlocksKernel(__global const short2* volume, int volumeStride, int volumeX, int volumeY, int volumeZ,
                        int blocksX, int blocksY, __global int* marks)
{
    const int bx = get_group_id(0), by = get_group_id(1) % blocksY, bz = get_group_id(1) / blocksY;
    const int x = bx * MC_BLOCK + get_local_id(0), y = by * MC_BLOCK + get_local_id(1);
    const int zBegin = bz * MC_BLOCK, zEnd = min(zBegin + MC_BLOCK + 1, volumeZ);
    __global const short* voxels = (__global const short*)volume;
    int seen = 0;
    /* Cubes of the block read corners one past its last voxel. */
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int cx = x + dx * MC_BLOCK, cy = y + dy * MC_BLOCK;
            if ((dx && get_local_id(0) != 0) || (dy && get_local_id(1) != 0) || cx >= volumeX || cy >= volumeY)
                continue;
            for (int z = zBegin; z < zEnd; ++z) {
                const int e = fk_voxel_element(volumeStride, volumeY, cx, cy, z);
                if (voxels[2 * e + 1] != 0)
                    seen |= voxels[2 * e] < 0 ? 1 : 2;
            }
        }
    if (seen)
        atomic_or(&marks[bz * blocksX * blocksY + by * blocksX + bx], seen);
}

__kernel __attribute__((reqd_work_group_size(MC_BLOCK, MC_BLOCK, 1))) void
getOccupiedVoxelsInBlocksKernel(__global const short2* volume, int volumeStride, int volumeX, int volumeY,
                                int volumeZ, __global const int* blocks, __global int* voxels_indices,
                                __global int* vertices_number, int max_size, __global const int* numVertsBuffer,
                                __global int* global_count)
{
    const int packed = blocks[get_group_id(1)];
    const int x = (packed & 1023) * MC_BLOCK + (int)get_local_id(0);
    const int y = ((packed >> 10) & 1023) * MC_BLOCK + (int)get_local_id(1);
    const int zBegin = ((packed >> 20) & 1023) * MC_BLOCK, zEnd = min(zBegin + MC_BLOCK, volumeZ - 1);
    __global const short* voxels = (__global const short*)volume;
    for (int z = zBegin; z < zEnd; ++z) {
        const int numVerts = fk_voxel_vertex_count(voxels, volumeStride, volumeX, volumeY, volumeZ, numVertsBuffer, x, y, z);
        if (numVerts <= 0)
            continue;
        const int slot = atomic_inc(global_count);
        if (slot < max_size) {
            voxels_indices[slot] = (z * volumeY + y) * volumeX + x;
            vertices_number[slot] = numVerts;
        }
    }
}

/* The same marks over a list of blocks (the ones integration has reached;
 * a block it never reached holds no observed voxel, so none of its cubes
 * can hold a surface): marks[i] belongs to blocks[i]. */
__kernel __attribute__((reqd_work_group_size(MC_BLOCK, MC_BLOCK, 1))) void
markListedBlocksKernel(__global const short2* volume, int volumeStride, int volumeX, int volumeY, int volumeZ,
                       __global const int* blocks, __global int* marks)
{
    const int packed = blocks[get_group_id(1)];
    const int x = (packed & 1023) * MC_BLOCK + (int)get_local_id(0);
    const int y = ((packed >> 10) & 1023) * MC_BLOCK + (int)get_local_id(1);
    const int zBegin = ((packed >> 20) & 1023) * MC_BLOCK, zEnd = min(zBegin + MC_BLOCK + 1, volumeZ);
    __global const short* voxels = (__global const short*)volume;
    int seen = 0;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int cx = x + dx * MC_BLOCK, cy = y + dy * MC_BLOCK;
            if ((dx && get_local_id(0) != 0) || (dy && get_local_id(1) != 0) || cx >= volumeX || cy >= volumeY)
                continue;
            for (int z = zBegin; z < zEnd; ++z) {
                const int e = fk_voxel_element(volumeStride, volumeY, cx, cy, z);
                if (voxels[2 * e + 1] != 0)
                    seen |= voxels[2 * e] < 0 ? 1 : 2;
            }
        }
    if (seen)
        atomic_or(&marks[get_group_id(1)], seen);
}
