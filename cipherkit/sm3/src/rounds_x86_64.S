// The 64 rounds of SM3 with BMI1/BMI2, for blocks whose message schedules are already expanded.
//
// void sm3_rounds_bmi2(uint32_t state[8], const uint32_t* words, size_t count)
// void sm3_rounds_expand_avx512(uint32_t state[8], const uint32_t* words, size_t count, uint32_t* next)
// void sm3_rounds_expand_avx2(uint32_t state[8], const uint32_t* words, size_t count, uint32_t* next)
//
// Block i of `count` (at least one) reads W[j] from words[8 * j + i] and W'[j] from words[8 * (72 + j) + i],
// the layout of the schedules in batched.h.
//
// Written by hand because the count of instructions decides the speed: x86 overwrites an operand, and
// every copy that a compiler adds to keep one costs as much as the work. The eight working words live in
// ten registers: B is rotated into a spare one and F into the one that held this round's GG; the spent
// B's register becomes the next spare and the spent F's takes the next round's GG. Each round names the
// registers in their roles, so nothing moves.
// The new E waits on the old through six steps: E + ((A <<< 12) + T_j), the rotation, the addition of
// that to H + W_j + GG_j, and the three of P0. For that GG_j must be ready one step after E, so each
// round works out the next one's GG from the pieces of its P0. That costs two instructions in the first
// rounds and three in the others; where an address of three parts takes two cycles, the rounds are
// about a tenth faster for it.
//
// The other two forms are for a whole batch of eight blocks, and expand the schedules of the next batch
// among its rounds: rows 16 to 71 of `next`, whose rows 0 to 15 and W'[0..11] are already there, seven
// rows for each block. The rounds wait on their own results and leave room for vector work, but only
// a little at a time: a burst of it between the blocks held the rounds up by about a tenth. One form
// rotates with AVX-512VL; the other has AVX2 alone, which rotates with two shifts and byte shuffles.

	.text

// The state's address is kept on the stack, and is in STATE only while the chaining value is read or
// folded; the rounds' working registers are %eax, %ecx and %edx.
#define STATE %rdx
#define WORDS %rsi
#define NEXT %rdi
#define END 8(%rsp)

// Where W' starts, in rows of eight words; rows 68 to 71 take what the expansion's last block makes beyond
// W[67].
#define PRIME_ROWS 72
#define ROW_SIZE 32
// Rows of the next batch's schedules that each block expands. .Lsm3_row_steps, set by each form, is the
// count of vector instructions in one row, and .Lsm3_early the steps in each of the first sixteen rounds,
// whose path has room; the rest go to the others, evenly.
#define ROWS_PER_BLOCK 7
#define ROW_STEPS .Lsm3_row_steps
#define BLOCK_STEPS (ROWS_PER_BLOCK * ROW_STEPS)
#define STEPS_EARLY .Lsm3_early

// The round constant T_j rotated left by j, as a signed 32-bit displacement.
#define CONSTANT(base, j) ((((((base) << ((j) & 31)) | ((base) >> (32 - ((j) & 31)))) & 0xffffffff) ^ 0x80000000) - 0x80000000)

// SS1 into %ecx and (A <<< 12) into %eax. The constant goes onto A <<< 12 before E comes: an address of
// three parts would add both at once, but takes two cycles on some cores.
.macro sm3_ss1 base, j, a, e
	rorx	$20, \a, %eax
	lea	CONSTANT(\base, \j)(%rax), %ecx
	add	\e, %ecx
	rorx	$25, %ecx, %ecx
.endm

// Step .Lsm3_step of a block's expansion (the .L names stay out of the object's symbols): instruction
// .Lsm3_step % ROW_STEPS of row .Lsm3_step / ROW_STEPS, row 16 + that of the block's part, which NEXT points to.
// W[j] = P1(W[j-16] ^ W[j-9] ^ (W[j-3] <<< 15)) ^ (W[j-13] <<< 7) ^ W[j-6], and W'[j-4] = W[j-4] ^ W[j].
#define NEXT_ROW(back) ROW_SIZE * (16 + .Lsm3_step / ROW_STEPS - (back))(NEXT)
.macro sm3_vector_step_avx512
.if (.Lsm3_step % ROW_STEPS) == 0
	vprold	$15, NEXT_ROW(3), %ymm0
.elseif (.Lsm3_step % ROW_STEPS) == 1
	vmovdqa	NEXT_ROW(16), %ymm1
.elseif (.Lsm3_step % ROW_STEPS) == 2
	vpternlogd $0x96, NEXT_ROW(9), %ymm1, %ymm0
.elseif (.Lsm3_step % ROW_STEPS) == 3
	vprold	$15, %ymm0, %ymm1
.elseif (.Lsm3_step % ROW_STEPS) == 4
	vprold	$23, %ymm0, %ymm2
.elseif (.Lsm3_step % ROW_STEPS) == 5
	vpternlogd $0x96, %ymm1, %ymm2, %ymm0
.elseif (.Lsm3_step % ROW_STEPS) == 6
	vprold	$7, NEXT_ROW(13), %ymm1
.elseif (.Lsm3_step % ROW_STEPS) == 7
	vpternlogd $0x96, NEXT_ROW(6), %ymm1, %ymm0
.elseif (.Lsm3_step % ROW_STEPS) == 8
	vmovdqa	%ymm0, NEXT_ROW(0)
.elseif (.Lsm3_step % ROW_STEPS) == 9
	vpxor	NEXT_ROW(4), %ymm0, %ymm1
.else
	vmovdqa	%ymm1, ROW_SIZE * (PRIME_ROWS + 12 + .Lsm3_step / ROW_STEPS)(NEXT)
.endif
.endm

// The same row with AVX2, whose shifts take no operand from memory. With x = W[j-16] ^ W[j-9] ^
// (W[j-3] <<< 15), P1(x) = x ^ ((x ^ (x <<< 8)) <<< 15), and a rotation by 15 is one by 7 of one by 8,
// so W[j] = x ^ ((((x ^ (x <<< 8)) <<< 8) ^ W[j-13]) <<< 7) ^ W[j-6]: one rotation by shifts fewer.
// %ymm15 holds the byte shuffle that turns each word by 8.
.macro sm3_vector_step_avx2
.if (.Lsm3_step % ROW_STEPS) == 0
	vmovdqa	NEXT_ROW(3), %ymm0
.elseif (.Lsm3_step % ROW_STEPS) == 1
	vpslld	$15, %ymm0, %ymm1
.elseif (.Lsm3_step % ROW_STEPS) == 2
	vpsrld	$17, %ymm0, %ymm0
.elseif (.Lsm3_step % ROW_STEPS) == 3
	vpxor	NEXT_ROW(16), %ymm1, %ymm1
.elseif (.Lsm3_step % ROW_STEPS) == 4
	vpxor	NEXT_ROW(9), %ymm0, %ymm0
.elseif (.Lsm3_step % ROW_STEPS) == 5
	vpxor	%ymm1, %ymm0, %ymm0
.elseif (.Lsm3_step % ROW_STEPS) == 6
	vpshufb	%ymm15, %ymm0, %ymm1
.elseif (.Lsm3_step % ROW_STEPS) == 7
	vpxor	%ymm0, %ymm1, %ymm1
.elseif (.Lsm3_step % ROW_STEPS) == 8
	vpshufb	%ymm15, %ymm1, %ymm1
.elseif (.Lsm3_step % ROW_STEPS) == 9
	vpxor	NEXT_ROW(13), %ymm1, %ymm1
.elseif (.Lsm3_step % ROW_STEPS) == 10
	vpslld	$7, %ymm1, %ymm2
.elseif (.Lsm3_step % ROW_STEPS) == 11
	vpsrld	$25, %ymm1, %ymm1
.elseif (.Lsm3_step % ROW_STEPS) == 12
	vpxor	NEXT_ROW(6), %ymm0, %ymm0
.elseif (.Lsm3_step % ROW_STEPS) == 13
	vpxor	%ymm2, %ymm0, %ymm0
.elseif (.Lsm3_step % ROW_STEPS) == 14
	vpxor	%ymm1, %ymm0, %ymm0
.elseif (.Lsm3_step % ROW_STEPS) == 15
	vmovdqa	%ymm0, NEXT_ROW(0)
.elseif (.Lsm3_step % ROW_STEPS) == 16
	vpxor	NEXT_ROW(4), %ymm0, %ymm1
.else
	vmovdqa	%ymm1, ROW_SIZE * (PRIME_ROWS + 12 + .Lsm3_step / ROW_STEPS)(NEXT)
.endif
.endm

// The AVX2 form's steps go in after a round's first addition of a message word, not ahead of the
// round: on one core without AVX-512 that, with the loop's start below, took the batch's rounds about
// 3 % less time, and other places in the round up to a tenth more.
.macro sm3_avx2_steps_of j
.if .Lsm3_expand == 2
	sm3_steps_of \j
.endif
.endm

// The vector steps of round j.
.macro sm3_steps_of j
.if (\j) < 16
	.set	.Lsm3_step, STEPS_EARLY * (\j)
	.set	.Lsm3_last, STEPS_EARLY * ((\j) + 1)
.else
	.set	.Lsm3_step, STEPS_EARLY * 16 + ((BLOCK_STEPS - 16 * STEPS_EARLY) * ((\j) - 16)) / 48
	.set	.Lsm3_last, STEPS_EARLY * 16 + ((BLOCK_STEPS - 16 * STEPS_EARLY) * ((\j) - 15)) / 48
.endif
	.rept	.Lsm3_last - .Lsm3_step
.if .Lsm3_expand == 1
	sm3_vector_step_avx512
.else
	sm3_vector_step_avx2
.endif
	.set	.Lsm3_step, .Lsm3_step + 1
	.endr
.endm

// One round. Its GG comes ready in \gg, which then takes the next round's G; the next round's GG is
// worked out from the pieces of this P0: with E = TT2 ^ w and w = (TT2 <<< 9) ^ (TT2 <<< 17), the part
// that waits on TT2 alone starts while w is being made, and GG is ready one step after E.
.macro sm3_round j, a, b, c, d, e, f, g, h, spare_b, gg
.if (\j) < 64
.if .Lsm3_expand == 1
	sm3_steps_of \j
.endif
.if (\j) < 16
	sm3_early_round \j, \a, \b, \c, \d, \e, \f, \g, \h, \spare_b, \gg
.else
	sm3_majority_round \j, \a, \b, \c, \d, \e, \f, \g, \h, \spare_b, \gg
.endif
.endif
.endm

// Rounds 0 to 15, where FF and GG are both X ^ Y ^ Z.
.macro sm3_early_round j, a, b, c, d, e, f, g, h, spare_b, gg
	add	ROW_SIZE * (\j)(WORDS), \h
	sm3_avx2_steps_of \j
	add	ROW_SIZE * (PRIME_ROWS + (\j))(WORDS), \d
	rorx	$23, \b, \spare_b
	xor	\c, \b
	sm3_ss1	0x79cc4519, \j, \a, \e
	add	\gg, \h
	rorx	$13, \f, \gg
	add	%ecx, \h
	xor	%ecx, %eax
	xor	\a, \b
	add	\b, \d
	add	%eax, \d
	rorx	$23, \h, %ecx
	rorx	$15, \h, %edx
	xor	%edx, %ecx
	// K = F ^ G of the next round, whose F is this E.
	mov	\gg, \f
	xor	\e, \f
.if (\j) < 15
	// The next GG is E ^ K, one step after E.
	xor	%ecx, \h
	xor	\h, \f
.else
	sm3_next_majority_gg \e, \f, \h
.endif
.endm

// The next GG is G ^ (E & K), which is its F ^ (K & ~E): F ^ (K & ~TT2) ^ (K & w). K is in \f, TT2
// in \h and w in %ecx; \h becomes E.
.macro sm3_next_majority_gg e, f, h
	andn	\f, \h, %eax
	xor	\e, %eax
	and	%ecx, \f
	xor	%ecx, \h
	xor	%eax, \f
.endm

// Rounds 16 to 63. FF = (B & C) + (A & (B ^ C)), the sum of two parts without common bits, and
// B & C = ~(B ^ C) & C. The order matters on cores that hand each instruction to the queue of one
// unit as it comes and start the oldest that is ready there: with A <<< 12 first and the steps that
// wait on SS1 ahead of the work that can wait, these rounds took a twentieth less time on one such
// core than in the order of the formulas, and other orders of the same instructions up to 15 % more.
.macro sm3_majority_round j, a, b, c, d, e, f, g, h, spare_b, gg
	rorx	$20, \a, %eax
	rorx	$23, \b, \spare_b
	add	ROW_SIZE * (\j)(WORDS), \h
	sm3_avx2_steps_of \j
	add	ROW_SIZE * (PRIME_ROWS + (\j))(WORDS), \d
	xor	\c, \b
	andn	\c, \b, %edx
	add	%edx, \d
	lea	CONSTANT(0x7a879d8a, \j)(%rax), %ecx
	add	\e, %ecx
	add	\gg, \h
	rorx	$13, \f, \gg
	rorx	$25, %ecx, %ecx
	and	\a, \b
	add	%ecx, \h
	xor	%ecx, %eax
	add	\b, \d
	rorx	$23, \h, %ecx
.if (\j) < 63
	mov	\gg, \f
.endif
	add	%eax, \d
	rorx	$15, \h, %edx
	xor	%edx, %ecx
.if (\j) < 63
	// K = F ^ G of the next round, whose F is this E.
	xor	\e, \f
	sm3_next_majority_gg \e, \f, \h
.else
	xor	%ecx, \h
.endif
.endm

// Rounds j to j + 4; those from 64 on are left out. Each round leaves the new A in the register of D, the
// new E in that of H, the spent B's register as the spare and the next GG in the spent F's; after five
// rounds every register has its first role again.
.macro sm3_five_rounds j, a, b, c, d, e, f, g, h, spare_b, gg
	sm3_round (\j), \a, \b, \c, \d, \e, \f, \g, \h, \spare_b, \gg
	sm3_round (\j+1), \d, \a, \spare_b, \c, \h, \e, \gg, \g, \b, \f
	sm3_round (\j+2), \c, \d, \b, \spare_b, \g, \h, \f, \gg, \a, \e
	sm3_round (\j+3), \spare_b, \c, \a, \b, \gg, \g, \e, \f, \d, \h
	sm3_round (\j+4), \b, \spare_b, \d, \a, \f, \gg, \h, \e, \c, \g
.endm

.macro sm3_fold a, b, c, d, e, f, g, h
	xor	0(STATE), \a
	xor	4(STATE), \b
	xor	8(STATE), \c
	xor	12(STATE), \d
	xor	16(STATE), \e
	xor	20(STATE), \f
	xor	24(STATE), \g
	xor	28(STATE), \h
	mov	\a, 0(STATE)
	mov	\b, 4(STATE)
	mov	\c, 8(STATE)
	mov	\d, 12(STATE)
	mov	\e, 16(STATE)
	mov	\f, 20(STATE)
	mov	\g, 24(STATE)
	mov	\h, 28(STATE)
.endm

// \expand is 0 for the rounds alone, 1 for the AVX-512VL expansion and 2 for the AVX2 one.
.macro sm3_rounds_function name, expand
	.globl	\name
	.hidden	\name
	.type	\name, @function
	.p2align 6
\name:
	.set	.Lsm3_expand, \expand
.if \expand == 1
	.set	.Lsm3_row_steps, 11
	.set	.Lsm3_early, 3
.else
	.set	.Lsm3_row_steps, 18
	.set	.Lsm3_early, 4
.endif
	.cfi_startproc
	endbr64
	push	%rbx
	.cfi_adjust_cfa_offset 8
	.cfi_rel_offset %rbx, 0
	push	%rbp
	.cfi_adjust_cfa_offset 8
	.cfi_rel_offset %rbp, 0
	push	%r12
	.cfi_adjust_cfa_offset 8
	.cfi_rel_offset %r12, 0
	push	%r13
	.cfi_adjust_cfa_offset 8
	.cfi_rel_offset %r13, 0
	push	%r14
	.cfi_adjust_cfa_offset 8
	.cfi_rel_offset %r14, 0
	push	%r15
	.cfi_adjust_cfa_offset 8
	.cfi_rel_offset %r15, 0
	lea	(WORDS, %rdx, 4), %rdx
	push	%rdx
	.cfi_adjust_cfa_offset 8
	push	%rdi
	.cfi_adjust_cfa_offset 8
.if \expand
	mov	%rcx, NEXT
.endif
.if \expand == 2
	vbroadcasti128 .Lsm3_rotate_by_8(%rip), %ymm15
.endif
	mov	(%rsp), STATE
	mov	0(STATE), %ebx
	mov	4(STATE), %ebp
	mov	8(STATE), %r8d
	mov	12(STATE), %r9d
	mov	16(STATE), %r10d
	mov	20(STATE), %r11d
	mov	24(STATE), %r12d
	mov	28(STATE), %r13d
.if \expand == 2
	// Where the instructions fall on the lines of 64 bytes that a core decodes and caches them in
	// moved the time of the AVX2 form by up to a tenth on one core; this start was among the fastest.
	.p2align 6
	.nops	40
.else
	.p2align 4
.endif
1:
	// GG of the first round.
	mov	%r11d, %r15d
	xor	%r12d, %r15d
	xor	%r10d, %r15d
	.irp	j, 0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60
	sm3_five_rounds \j, %ebx, %ebp, %r8d, %r9d, %r10d, %r11d, %r12d, %r13d, %r14d, %r15d
	.endr
	// The roles after round 63, the fourth of its five.
	mov	(%rsp), STATE
	sm3_fold %ebp, %r14d, %r9d, %ebx, %r11d, %r15d, %r13d, %r10d
	add	$4, WORDS
.if \expand
	add	$(ROW_SIZE * ROWS_PER_BLOCK), NEXT
.endif
	cmp	END, WORDS
	je	2f
	// The new chaining value into the first roles, straight from the registers: reading it back from
	// memory would put a store and a load on the path from one block to the next.
	mov	%r9d, %r8d
	mov	%ebx, %r9d
	mov	%ebp, %ebx
	mov	%r14d, %ebp
	mov	%r13d, %r12d
	mov	%r10d, %r13d
	mov	%r11d, %r10d
	mov	%r15d, %r11d
	jmp	1b
2:
	add	$16, %rsp
	.cfi_adjust_cfa_offset -16
	pop	%r15
	.cfi_adjust_cfa_offset -8
	.cfi_restore %r15
	pop	%r14
	.cfi_adjust_cfa_offset -8
	.cfi_restore %r14
	pop	%r13
	.cfi_adjust_cfa_offset -8
	.cfi_restore %r13
	pop	%r12
	.cfi_adjust_cfa_offset -8
	.cfi_restore %r12
	pop	%rbp
	.cfi_adjust_cfa_offset -8
	.cfi_restore %rbp
	pop	%rbx
	.cfi_adjust_cfa_offset -8
	.cfi_restore %rbx
.if \expand
	vzeroupper
.endif
	ret
	.cfi_endproc
	.size	\name, . - \name

.endm

sm3_rounds_function sm3_rounds_expand_avx512, 1
	// The other forms run without AVX-512, so the assembler refuses any instruction that needs it.
	.arch	.noavx512f
sm3_rounds_function sm3_rounds_bmi2, 0
sm3_rounds_function sm3_rounds_expand_avx2, 2

	.section .rodata.cst16, "aM", @progbits, 16
	.p2align 4
.Lsm3_rotate_by_8:
	.byte	3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14

	.section .note.GNU-stack, "", @progbits
