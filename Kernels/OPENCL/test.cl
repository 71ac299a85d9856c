// Element-wise float kernels: a build check of the OpenCL set-up.
__kernel void VecAdd_kernel(__global const float* A, __global const float* B, __global float* C, int N)
{
    const int i = get_global_id(0);
    if (i < N)
        C[i] = A[i] + B[i];
}

__kernel void VecSub_kernel(__global const float* A, __global const float* B, __global float* C, int N)
{
    const int i = get_global_id(0);
    if (i < N)
        C[i] = A[i] - B[i];
}

__kernel void VecMul_kernel(__global const float* A, __global const float* B, __global float* C, int N)
{
    const int i = get_global_id(0);
    if (i < N)
        C[i] = A[i] * B[i];
}

__kernel void VecDiv_kernel(__global const float* A, __global const float* B, __global float* C, int N)
{
    const int i = get_global_id(0);
    if (i < N)
        C[i] = A[i] / B[i];
}
