// @vitest-environment jsdom
// Sign-in and the account page in the browser preview (no service: the in-page mocks answer).
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { currentSession, setSession } from '../lib';
import { buildTopBar } from '../frame/topbar';
import { cachedAccount, getAccount } from './account';
import { avatarBadge } from './avatar';
import { DIALOG_TEXTS, requireSignIn, signInDialog } from './dialog';
import { AccountPage, PAGE_TEXTS, usedPercent } from './page';
import { BAD_REGISTRATION_TEXT, nameFromEmail, WRONG_PASSWORD_TEXT } from './preview';

const dialog = () => document.querySelector<HTMLElement>('.modal')!;
const text = (sel: string, root: ParentNode = document) =>
  root.querySelector(sel)?.textContent ?? null;
const input = (name: string) => dialog().querySelector<HTMLInputElement>(`input[name="${name}"]`)!;
const submitButton = () => dialog().querySelector<HTMLButtonElement>('.signin-submit')!;
const toasts = () => Array.from(document.querySelectorAll('.toast'), (t) => t.textContent);

function fill(values: Record<string, string>): void {
  for (const [name, value] of Object.entries(values)) input(name).value = value;
  // The submit event itself: the mocks' own checks are under test, not the browser's field rules.
  dialog()
    .querySelector('form')!
    .dispatchEvent(new Event('submit', { cancelable: true }));
}

function switchTo(label: string): void {
  Array.from(dialog().querySelectorAll<HTMLButtonElement>('.link-button'))
    .find((b) => b.textContent === label)!
    .click();
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.stubGlobal('requestAnimationFrame', (fn: FrameRequestCallback) => setTimeout(() => fn(0), 0));
});
afterEach(async () => {
  document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
  await vi.advanceTimersByTimeAsync(10_000);
  setSession(null);
  localStorage.clear();
  document.body.replaceChildren();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('sign-in dialog', () => {
  it('shows the sign-in texts of the browser preview', async () => {
    void signInDialog();
    await vi.advanceTimersByTimeAsync(30);
    expect(dialog().getAttribute('aria-label')).toBe('Tarnwick account');
    expect(text('.fig', dialog())).toBe('·TARNWICK ACCOUNT');
    expect(text('.signin-title', dialog())).toBe('Welcome back.');
    expect(text('.signin-title .accent', dialog())).toBe('back.');
    expect(text('.signin-lede', dialog())).toBe(DIALOG_TEXTS.ledeBrowser);
    expect(Array.from(dialog().querySelectorAll('.signin-label'), (l) => l.textContent)).toEqual([
      'Email',
      'Password',
    ]);
    expect([
      input('email').type,
      input('email').autocomplete,
      input('password').placeholder,
    ]).toEqual(['email', 'username', 'Password']);
    expect(input('password').autocomplete).toBe('current-password');
    expect(submitButton().textContent).toBe('Sign in');
    expect(text('.signin-switch', dialog())).toBe('No account yet? Create oneForgot password?');
    expect(text('.signin-note', dialog())).toBe(DIALOG_TEXTS.previewNote);
    expect(document.activeElement).toBe(input('email'));
  });

  it('keeps the focus on the password field when it was chosen before the dialog focuses email', async () => {
    void signInDialog();
    await vi.advanceTimersByTimeAsync(10);
    input('password').focus();
    await vi.advanceTimersByTimeAsync(200);
    expect(document.activeElement).toBe(input('password'));
  });

  it('signs in with a made-up name and says so', async () => {
    const answered = signInDialog();
    await vi.advanceTimersByTimeAsync(30);
    fill({ email: '  jane.doe_smith@x.org ', password: 'abcd' });
    expect([submitButton().disabled, submitButton().textContent]).toEqual([true, 'Signing in…']);
    await vi.advanceTimersByTimeAsync(499);
    expect(currentSession()).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(await answered).toBe(true);
    expect(currentSession()).toMatchObject({
      user: { id: 'me', name: 'Jane Doe Smith', email: 'jane.doe_smith@x.org' },
    });
    expect(currentSession()!.expires_at).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1);
    expect(toasts()).toEqual(['Signed in as Jane Doe Smith']);
  });

  it.each([
    ['signin', 'foo', 'abcd', WRONG_PASSWORD_TEXT, 'Sign in'],
    ['signin', 'a@b.c', 'abc', WRONG_PASSWORD_TEXT, 'Sign in'],
    ['signup', 'a@b.c', '1234567', BAD_REGISTRATION_TEXT, 'Create account'],
  ] as const)(
    '%s with %s / %s fails with its text and restores the button',
    async (mode, email, password, error, label) => {
      void signInDialog(null, mode);
      await vi.advanceTimersByTimeAsync(30);
      fill(mode === 'signup' ? { name: 'Ada', email, password } : { email, password });
      await vi.advanceTimersByTimeAsync(500);
      expect(text('.signin-error', dialog())).toBe(error);
      expect(dialog().querySelector('.signin-error')!.getAttribute('role')).toBe('alert');
      expect([submitButton().disabled, submitButton().textContent]).toEqual([false, label]);
      expect(currentSession()).toBeNull();
    },
  );

  it('registers, switching modes on the way, and greets by name', async () => {
    const answered = signInDialog('Sign in to post a listing.');
    await vi.advanceTimersByTimeAsync(30);
    expect(text('.signin-lede', dialog())).toBe('Sign in to post a listing.');
    switchTo('Create one');
    await vi.advanceTimersByTimeAsync(30);
    expect(text('.signin-title', dialog())).toBe('Join Tarnwick.');
    expect(input('password').minLength).toBe(8);
    expect(input('password').placeholder).toBe('At least 8 characters');
    expect(input('name').placeholder).toBe('Your name');
    expect(text('.signin-switch', dialog())).toBe('Have an account? Sign in');
    expect(document.activeElement).toBe(input('name'));
    fill({ name: ' Wren ', email: 'wren@x.org', password: '12345678' });
    expect(submitButton().textContent).toBe('Creating your account…');
    await vi.advanceTimersByTimeAsync(501);
    expect(await answered).toBe(true);
    expect(currentSession()!.user.name).toBe('Wren');
    expect(toasts()).toEqual(['Welcome, Wren']);
  });

  it('asks for a reset link and answers false once closed', async () => {
    const answered = signInDialog();
    await vi.advanceTimersByTimeAsync(30);
    switchTo('Forgot password?');
    expect(text('.signin-title', dialog())).toBe('Reset your password.');
    expect(text('.signin-lede', dialog())).toBe(DIALOG_TEXTS.ledeForgot);
    expect(dialog().querySelector('.signin-note')).toBeNull();
    expect(dialog().querySelector('input[name="password"]')).toBeNull();
    fill({ email: 'wren@x.org' });
    expect(submitButton().textContent).toBe('Sending…');
    await vi.advanceTimersByTimeAsync(400);
    expect(text('.signin-title', dialog())).toBe('Check your email.');
    expect(text('.signin-lede', dialog())).toContain('wren@x.org');
    expect(text('.signin-submit', dialog())).toBe('Back to sign in');
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(await answered).toBe(false);
  });

  it('requireSignIn runs the action at once when signed in, and only after a sign-in otherwise', async () => {
    const action = vi.fn();
    setSession({ token: 't', user: { id: 'me', name: 'A' } });
    await requireSignIn(null, action);
    expect(action).toHaveBeenCalledTimes(1);
    setSession(null);
    const cancelled = requireSignIn('Sign in first.', action);
    await vi.advanceTimersByTimeAsync(30);
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    await cancelled;
    expect(action).toHaveBeenCalledTimes(1);
  });
});

describe('account page in the preview', () => {
  const mount = () => {
    const container = document.createElement('div');
    document.body.append(container);
    const cleanup = AccountPage(container, { params: [], query: {} }) as () => void;
    return { container, cleanup };
  };

  it('signed out: the invitation, and "Create an account" opens the dialog to register', async () => {
    const { container, cleanup } = mount();
    expect(text('.acct-title', container)).toBe('Your account.');
    expect(text('.acct-lede', container)).toBe(PAGE_TEXTS.signedOutLede);
    expect(
      Array.from(container.querySelectorAll('.acct-actions button'), (b) => b.textContent),
    ).toEqual(['Sign in', 'Create an account']);
    container.querySelectorAll<HTMLButtonElement>('.acct-actions button')[1].click();
    await vi.advanceTimersByTimeAsync(30);
    expect(text('.signin-title', dialog())).toBe('Join Tarnwick.');
    cleanup();
  });

  it('signed in: head, allowance, profile and more; saving an empty name reads "Member 1"', async () => {
    setSession({ token: 't', user: { id: 'me', name: 'Jane Doe', email: 'jane@x.org' } });
    const bar = buildTopBar({
      mac: false,
      openSearch: () => undefined,
      openFeedback: () => undefined,
      signIn: () => undefined,
    });
    const { container, cleanup } = mount();
    await vi.advanceTimersByTimeAsync(0);
    expect(text('.acct-name', container)).toBe('Jane Doe');
    expect(text('.acct-email', container)).toBe('jane@x.org');
    expect(text('.acct-since', container)).toBe('Member since October 21, 2026');
    expect(text('.acct-head .avatar', container)).toBe('🦉');
    const rows = Array.from(container.querySelectorAll('.acct-row'), (r) => r.textContent);
    expect(rows[0]).toBe('Messages left this month1,988 of 2,000');
    expect(rows[1]).toMatch(/^Resets\w+ \d{1,2}, \d{4}$/);
    const meter = container.querySelector('[role="meter"]')!;
    expect([
      meter.getAttribute('aria-label'),
      meter.getAttribute('aria-valuemax'),
      meter.getAttribute('aria-valuenow'),
    ]).toEqual(['Quilo messages used this month', '2000', '12']);
    expect(container.querySelector<HTMLElement>('.acct-meter-bar')!.style.width).toBe('1%');
    expect(container.querySelectorAll('.avatar-choice')).toHaveLength(20);
    expect(
      container.querySelector('.avatar-choice[aria-checked="true"]')!.getAttribute('title'),
    ).toBe('owl');
    // The preview has no Library link: that lives in the desktop app.
    expect(
      Array.from(container.querySelectorAll('.acct-link'), (a) => a.getAttribute('href')),
    ).toEqual(['#/connect/profile']);

    const nameField = container.querySelector<HTMLInputElement>('input[name="display_name"]')!;
    expect(nameField.value).toBe('Jane Doe');
    expect(nameField.maxLength).toBe(40);
    nameField.value = '   ';
    container.querySelector<HTMLButtonElement>('.avatar-choice[title="fox"]')!.click();
    container.querySelector('form')!.dispatchEvent(new Event('submit', { cancelable: true }));
    await vi.advanceTimersByTimeAsync(1);
    expect(toasts()).toEqual(['Saved']);
    expect(text('.acct-name', container)).toBe('Member 1');
    expect(text('.acct-head .avatar', container)).toBe('🦊');
    expect(currentSession()!.user.name).toBe('Member 1');
    // The top bar follows the saved name and avatar.
    const button = bar.element.querySelector<HTMLButtonElement>('.account-button')!;
    expect([button.title, button.textContent]).toEqual(['Member 1: your account', '🦊']);

    Array.from(container.querySelectorAll<HTMLButtonElement>('button'))
      .find((b) => b.textContent === 'Sign out')!
      .click();
    expect(currentSession()).toBeNull();
    expect(text('.acct-title', container)).toBe('Your account.');
    expect(button.textContent).toBe('Sign in');
    cleanup();
  });

  it('the preview account is kept without comparing ids', async () => {
    setSession({ token: 't', user: { id: 42, name: 'A' } });
    await getAccount();
    expect(cachedAccount()?.id).toBe('me');
    setSession(null);
    expect(cachedAccount()).toBeNull();
  });
});

describe('small pieces', () => {
  it.each([
    ['jane.doe_smith@x.org', 'Jane Doe Smith'],
    ['a..b--c__d@x', 'A B C D'],
    ['.lead@x', 'Lead'],
  ])('nameFromEmail(%s) = %s', (email, name) => {
    expect(nameFromEmail(email)).toBe(name);
  });

  it.each([
    [{ avatar_emoji: '🐝', name: 'x' }, 76, '🐝', '43px'],
    [{ name: '  ada ' }, 30, 'A', '12px'],
    [{ name: '' }, 30, '?', '12px'],
    [null, 30, '?', '12px'],
  ])('avatarBadge(%j, %d) shows %s at %s', (source, size, shown, font) => {
    const badge = avatarBadge(source, size);
    expect([
      badge.textContent,
      badge.style.fontSize,
      badge.style.width,
      badge.getAttribute('aria-hidden'),
    ]).toEqual([shown, font, `${size}px`, 'true']);
  });

  it.each([
    [12, 2000, 1],
    [2500, 2000, 100],
    [5, 0, 0],
    [1, 3, 33],
  ])('used %d of %d fills %d%%', (used, limit, percent) => {
    expect(
      usedPercent({
        plan_label: '',
        used,
        monthly_limit: limit,
        bonus_messages: 0,
        remaining: 0,
        resets_at: null,
      }),
    ).toBe(percent);
  });
});
