// The sign-in dialog ("Tarnwick account") in its three modes, and the guard that asks for a
// sign-in before an action.
import { hasServer } from '../lib/api';
import { isDesktop } from '../lib/bridge';
import { errorText } from '../lib/errors';
import { accentText, el, figureLabel } from '../lib/dom';
import { modal, toast } from '../lib/feedback';
import { currentSession } from '../lib/session';
import { register, requestPasswordReset, signIn } from './account';

export type SignInMode = 'signin' | 'signup' | 'forgot';

const FOCUS_DELAY_MS = 30;
const MIN_NEW_PASSWORD = 8;

export const DIALOG_TEXTS = {
  label: 'Tarnwick account',
  ledeBrowser:
    'A free account lets you post in Listings and Connect, and keeps your Plan and Journey in sync across devices.',
  ledeDesktop:
    'Listings and Connect need a free Tarnwick account. Your data packs and guides work without one.',
  ledeForgot: "Enter the email on your account and we'll send a link to choose a new password.",
  previewNote: 'Preview mode: any email and a 4+ character password will do.',
} as const;

const MODES: Record<SignInMode, { heading: string; submit: string; busy: string }> = {
  signin: { heading: 'Welcome *back.*', submit: 'Sign in', busy: 'Signing in…' },
  signup: { heading: 'Join *Tarnwick.*', submit: 'Create account', busy: 'Creating your account…' },
  forgot: { heading: 'Reset your *password.*', submit: 'Email me a reset link', busy: 'Sending…' },
};

function field(label: string, input: HTMLInputElement): HTMLLabelElement {
  return el(
    'label',
    { class: 'signin-field' },
    el('span', { class: 'signin-label' }, label),
    input,
  );
}

function linkButton(text: string, run: () => void): HTMLButtonElement {
  return el('button', { type: 'button', class: 'link-button', onclick: run }, text);
}

/**
 * Opens the dialog; answers true once the user signed in or registered, false when it was closed
 * otherwise (a reset request included).
 */
export function signInDialog(
  message?: string | null,
  mode: SignInMode = 'signin',
): Promise<boolean> {
  return new Promise((resolve) => {
    let result = false;
    const body = el('div', { class: 'signin' });
    const close = modal(body, { label: DIALOG_TEXTS.label, onClose: () => resolve(result) });

    const kicker = () => figureLabel('·', DIALOG_TEXTS.label);

    const showResetSent = (email: string) => {
      body.replaceChildren(
        kicker(),
        el('h2', { class: 'signin-title' }, accentText('Check your *email.*')),
        el(
          'p',
          { class: 'signin-lede' },
          'If ',
          el('strong', null, email),
          ' belongs to a Tarnwick account, a link to choose a new password is on its way.',
        ),
        el(
          'button',
          { type: 'button', class: 'btn btn-primary signin-submit', onclick: () => show('signin') },
          'Back to sign in',
        ),
      );
    };

    const show = (current: SignInMode) => {
      const texts = MODES[current];
      const name = el('input', {
        type: 'text',
        name: 'name',
        required: true,
        placeholder: 'Your name',
        autocomplete: 'off',
        'data-1p-ignore': true,
        'data-lpignore': 'true',
      });
      const email = el('input', {
        type: 'email',
        name: 'email',
        required: true,
        placeholder: 'you@example.com',
        autocomplete: 'username',
      });
      const password = el('input', {
        type: 'password',
        name: 'password',
        required: true,
        placeholder: current === 'signup' ? 'At least 8 characters' : 'Password',
        autocomplete: current === 'signup' ? 'new-password' : 'current-password',
      });
      if (current === 'signup') password.minLength = MIN_NEW_PASSWORD;
      const error = el('p', { class: 'signin-error', role: 'alert' });
      const submit = el(
        'button',
        { type: 'submit', class: 'btn btn-primary signin-submit' },
        texts.submit,
      );

      const fields =
        current === 'signup'
          ? [field('Name', name), field('Email', email), field('Password', password)]
          : current === 'signin'
            ? [field('Email', email), field('Password', password)]
            : [field('Email', email)];
      const lede =
        current === 'forgot'
          ? DIALOG_TEXTS.ledeForgot
          : message || (isDesktop ? DIALOG_TEXTS.ledeDesktop : DIALOG_TEXTS.ledeBrowser);
      const switches =
        current === 'signin'
          ? [
              el(
                'span',
                null,
                'No account yet? ',
                linkButton('Create one', () => show('signup')),
              ),
              linkButton('Forgot password?', () => show('forgot')),
            ]
          : current === 'signup'
            ? [
                el(
                  'span',
                  null,
                  'Have an account? ',
                  linkButton('Sign in', () => show('signin')),
                ),
              ]
            : [linkButton('Back to sign in', () => show('signin'))];

      const form = el(
        'form',
        { class: 'signin-form' },
        ...fields,
        error,
        submit,
        el('div', { class: 'signin-switch' }, ...switches),
        !hasServer() && current !== 'forgot'
          ? el('p', { class: 'signin-note' }, DIALOG_TEXTS.previewNote)
          : null,
      );
      form.addEventListener('submit', (e) => {
        e.preventDefault();
        void send();
      });

      const send = async () => {
        error.textContent = '';
        submit.disabled = true;
        submit.textContent = texts.busy;
        const mail = email.value.trim();
        try {
          if (current === 'forgot') {
            await requestPasswordReset(mail);
            showResetSent(mail);
            return;
          }
          const session =
            current === 'signup'
              ? await register(name.value.trim(), mail, password.value)
              : await signIn(mail, password.value);
          result = true;
          const who = session.user.name;
          toast(current === 'signup' ? `Welcome, ${who}` : `Signed in as ${who}`, 'ok');
          close();
        } catch (e) {
          error.textContent = errorText(e);
          submit.disabled = false;
          submit.textContent = texts.submit;
        }
      };

      body.replaceChildren(
        kicker(),
        el('h2', { class: 'signin-title' }, accentText(texts.heading)),
        el('p', { class: 'signin-lede' }, lede),
        form,
      );
      setTimeout(() => {
        // Leaves alone a field of this form that already has the focus.
        if (form.contains(document.activeElement)) return;
        (current === 'signup' ? name : email).focus();
      }, FOCUS_DELAY_MS);
    };

    show(mode);
  });
}

/** Runs the action at once when signed in; otherwise only after the dialog signs the user in. */
export async function requireSignIn(
  message: string | null,
  action: () => void | Promise<void>,
): Promise<void> {
  if (currentSession()) {
    await action();
    return;
  }
  if (await signInDialog(message)) await action();
}
