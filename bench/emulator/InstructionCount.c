/* A plug-in for qemu's user-mode emulation (qemu-aarch64 -plugin FILE): counts the instructions
   the emulated program executes and prints the count at its exit, for estimating on an x86-64
   machine what code costs on another processor. It uses qemu's plug-in interface, version 1 (qemu
   7.2), declared here as that interface documents it (Debian ships no header for it): the count is
   added inline at the start of each translated block, as a block's instructions run together. */
#include <inttypes.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

typedef uint64_t qemu_plugin_id_t;
typedef struct qemu_info_t qemu_info_t;
struct qemu_plugin_tb;

enum qemu_plugin_op
{
    QEMU_PLUGIN_INLINE_ADD_U64
};

typedef void (*qemu_plugin_vcpu_tb_trans_cb_t) (qemu_plugin_id_t id, struct qemu_plugin_tb* tb);
typedef void (*qemu_plugin_udata_cb_t) (qemu_plugin_id_t id, void* userdata);

void qemu_plugin_register_vcpu_tb_trans_cb (qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_inline (struct qemu_plugin_tb* tb, enum qemu_plugin_op op, void* ptr, uint64_t imm);
size_t qemu_plugin_tb_n_insns (const struct qemu_plugin_tb* tb);
void qemu_plugin_register_atexit_cb (qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void* userdata);

__attribute__ ((visibility ("default"))) int qemu_plugin_version = 1;

static uint64_t executed = 0;

static void translated (qemu_plugin_id_t id, struct qemu_plugin_tb* tb)
{
    (void) id;
    qemu_plugin_register_vcpu_tb_exec_inline (tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed, qemu_plugin_tb_n_insns (tb));
}

static void exited (qemu_plugin_id_t id, void* userdata)
{
    (void) id;
    (void) userdata;
    fprintf (stderr, "instructions executed: %" PRIu64 "\n", executed);
}

__attribute__ ((visibility ("default"))) int qemu_plugin_install (qemu_plugin_id_t id, const qemu_info_t* info, int argc, char** argv)
{
    (void) info;
    (void) argc;
    (void) argv;
    qemu_plugin_register_vcpu_tb_trans_cb (id, translated);
    qemu_plugin_register_atexit_cb (id, exited, NULL);
    return 0;
}
