// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import type { UpdateOffer } from '../shell';

// A site address with a port: the failure sentence names the host name alone.
vi.mock('../lib', async (importActual) => ({
  ...(await importActual<typeof import('../lib')>()),
  SITE_URL: 'https://www.tarnwick.example:8443/app',
}));

const { updateCard } = await import('./updater');

describe('update card failure', () => {
  it('points at the host name of the site address', async () => {
    const offer: UpdateOffer = {
      version: '0.1.9',
      date: null,
      body: null,
      downloadAndInstall: () => Promise.reject(new Error('signature mismatch')),
    };
    const card = updateCard(
      offer,
      async () => undefined,
      () => undefined,
    );
    expect(card.querySelector('p')!.textContent).toBe('Version 0.1.9');
    card.querySelectorAll('button')[1].click();
    await vi.waitFor(() =>
      expect(card.querySelectorAll('button')[1].textContent).toBe('Try again'),
    );
    expect(card.querySelector('p')!.textContent).toBe(
      "The update didn't finish (signature mismatch). You can also download it from www.tarnwick.example.",
    );
  });
});
